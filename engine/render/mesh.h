#pragma once
// Meshes: vertex positions with optional per-vertex normals, texture coordinates and colours,
// and one triangle index list per sub-mesh. A MeshRenderer beside a MeshFilter shows it in the
// front end's picture (engine/display), flat-shaded; the engine's primitive meshes are in
// primitive_meshes.h.
// Consistency rules, each breach logged as one error with nothing changed:
// - normals, uv and colors are either empty or exactly vertexCount long;
// - a triangle list has a multiple of 3 indices, each in [0, vertexCount), for a sub-mesh index
//   below subMeshCount;
// - SetVertices may not drop vertices that a triangle still uses. When the vertex count
//   changes, attributes of the old length are cleared.
// Lowering subMeshCount drops the lists beyond it; raising it adds empty lists.
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/base/asset.h"
#include "engine/base/component.h"
#include "engine/data/fields.h"
#include "engine/render/color.h"

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
    glm::vec3 extents() const { return size * 0.5f; }
    glm::vec3 min() const { return center - extents(); }
    glm::vec3 max() const { return center + extents(); }
};

class Mesh final : public Asset {
public:
    static constexpr std::string_view kAssetType = "Mesh";

    Mesh() = default;
    Mesh(const Mesh&) = default;
    // Made at run time, owned by the world's render module until destroyed.
    static Mesh* New();

    std::string_view AssetType() const override { return kAssetType; }

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    bool SetVertices(std::vector<glm::vec3> vertices);
    bool SetNormals(std::vector<glm::vec3> normals);
    bool SetUVs(std::vector<glm::vec2> uv);
    bool SetColors(std::vector<Color> colors);

    int subMeshCount() const { return static_cast<int>(sub_meshes_.size()); }
    void SetSubMeshCount(int count);
    // Replaces sub-mesh `sub_mesh`'s list (bounds recomputed when asked).
    bool SetTriangles(std::vector<int> triangles, int sub_mesh, bool calculate_bounds = true);
    const std::vector<int>& GetTriangles(int sub_mesh) const;
    // Every sub-mesh's list, concatenated in sub-mesh order.
    std::vector<int> triangles() const;
    // One sub-mesh holding `triangles`.
    bool SetTriangles(std::vector<int> triangles);

    // Each vertex's normal is the normalised sum of the face normals of the triangles using it
    // (faces weighted by area; zero when degenerate). Faces wind clockwise seen from the front
    // (left-handed): the normal is normalize(cross(v1 - v0, v2 - v0)).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }

    // Removes every vertex, attribute and triangle (one empty sub-mesh stays).
    void Clear();

private:
    int HighestIndex() const;

    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<int>> sub_meshes_{1};
    Bounds bounds_;
};

// The mesh slot of an object; designer field "mesh" (a Mesh asset, render_assets.h). mesh() follows
// the same instance rule as Renderer::material(): the first access copies the shared mesh ("<name>
// Instance"; an empty slot gets a new empty mesh), the copy replaces it in the slot; copies belong
// to this filter and are destroyed with it.
class MeshFilter : public Component {
    RW_COMPONENT("Engine.MeshFilter")
    MeshFilter() = default;
    MeshFilter(const MeshFilter& other) : Component(other), shared_(other.shared_) {}
    ~MeshFilter() override;

    Mesh* sharedMesh() const { return shared_.get(); }
    void SetSharedMesh(Mesh* mesh) { shared_ = Ref<Mesh>(mesh); }
    Mesh* mesh();

    void OnDestroyed() override;

private:
    Ref<Mesh> shared_;
    std::vector<Ref<Mesh>> instances_;  // copies this filter made (not copied with it)

public:
    RW_KEYED_FIELD_TABLE(MeshFilter, void, RW_FIELD_KEY(MeshFilter, "mesh", shared_))
};

}  // namespace engine
