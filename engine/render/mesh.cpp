/*
 * Stores mesh geometry and hands out per-filter copies of it. The list setters take their data by
 * value, check it against the current vertex count or index lists, and move it in after the checks
 * pass, so a refused call returns false with the mesh unchanged. Attributes and triangles are
 * checked against the vertices already present, so vertices have to be set first.
 * RecalculateNormals indexes vertices without checking and relies on those earlier checks.
 * MeshFilter records the copies it makes in instances_, which decides both when a new copy is
 * needed and what to destroy.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "engine/base/log.h"
#include "engine/base/world.h"
#include "engine/render/render_module.h"

namespace engine {
namespace {

// An empty list passes because it means the mesh does not have that attribute, so setting an empty
// list also removes one.
template <class T>
bool CheckAttribute(const Mesh& mesh, const std::vector<T>& values, std::string_view what) {
    if (values.empty() || static_cast<int>(values.size()) == mesh.vertexCount()) return true;
    Log::Error("Mesh '" + mesh.name() + "': " + std::string(what) + " has " +
               std::to_string(values.size()) + " entries for " +
               std::to_string(mesh.vertexCount()) + " vertices");
    return false;
}

}  // namespace

Mesh* Mesh::New() {
    return Render::Module().Adopt(std::make_unique<Mesh>());
}

// Returns -1 when no triangle exists, so SetVertices then accepts a list of any length, even an
// empty one.
int Mesh::HighestIndex() const {
    int highest = -1;
    for (const auto& list : sub_meshes_)
        for (int i : list)
            highest = std::max(highest, i);
    return highest;
}

bool Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    // An index equal to the new size is already out of range: with highest index 3, three vertices
    // are refused and four are accepted.
    if (HighestIndex() >= static_cast<int>(vertices.size())) {
        Log::Error("Mesh '" + name() + "': " + std::to_string(vertices.size()) +
                   " vertices are too few for the triangles that use index " +
                   std::to_string(HighestIndex()));
        return false;
    }
    // With an unchanged count the attributes stay, so normals keep their old values after vertices
    // move until they are set or recalculated.
    if (vertices.size() != vertices_.size()) {
        normals_.clear();
        uv_.clear();
        colors_.clear();
    }
    vertices_ = std::move(vertices);
    RecalculateBounds();
    return true;
}

bool Mesh::SetNormals(std::vector<glm::vec3> normals) {
    if (!CheckAttribute(*this, normals, "normals")) return false;
    normals_ = std::move(normals);
    return true;
}

bool Mesh::SetUVs(std::vector<glm::vec2> uv) {
    if (!CheckAttribute(*this, uv, "uv")) return false;
    uv_ = std::move(uv);
    return true;
}

bool Mesh::SetColors(std::vector<Color> colors) {
    if (!CheckAttribute(*this, colors, "colors")) return false;
    colors_ = std::move(colors);
    return true;
}

void Mesh::SetSubMeshCount(int count) {
    // Clamped before the cast, since a negative int would become a huge size_t.
    sub_meshes_.resize(static_cast<size_t>(std::max(count, 0)));
}

bool Mesh::SetTriangles(std::vector<int> triangles, int sub_mesh, bool calculate_bounds) {
    if (sub_mesh < 0 || sub_mesh >= subMeshCount()) {
        Log::Error("Mesh '" + name() + "': sub-mesh " + std::to_string(sub_mesh) +
                   " is outside 0.." + std::to_string(subMeshCount() - 1));
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh '" + name() + "': a triangle list needs a multiple of 3 indices, got " +
                   std::to_string(triangles.size()));
        return false;
    }
    // The whole list is checked before the move below, so one bad index leaves the old list in
    // place. An empty list passes and empties the sub-mesh.
    for (int index : triangles) {
        if (index < 0 || index >= vertexCount()) {
            Log::Error("Mesh '" + name() + "': triangle index " + std::to_string(index) +
                       " is outside the " + std::to_string(vertexCount()) + " vertices");
            return false;
        }
    }
    sub_meshes_[static_cast<size_t>(sub_mesh)] = std::move(triangles);
    if (calculate_bounds) RecalculateBounds();
    return true;
}

// Resets to one empty sub-mesh so that index 0 is valid for the checked overload, and puts the
// saved lists back if that overload refuses the triangles.
bool Mesh::SetTriangles(std::vector<int> triangles) {
    std::vector<std::vector<int>> saved = sub_meshes_;
    sub_meshes_.assign(1, {});
    if (SetTriangles(std::move(triangles), 0)) return true;
    sub_meshes_ = std::move(saved);
    return false;
}

const std::vector<int>& Mesh::GetTriangles(int sub_mesh) const {
    // Static, so the reference returned for a bad index stays valid after the call.
    static const std::vector<int> kNone;
    if (sub_mesh < 0 || sub_mesh >= subMeshCount()) {
        Log::Error("Mesh '" + name() + "': no sub-mesh " + std::to_string(sub_mesh));
        return kNone;
    }
    return sub_meshes_[static_cast<size_t>(sub_mesh)];
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const auto& list : sub_meshes_)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> sums(vertices_.size(), glm::vec3(0.0f));
    for (const auto& list : sub_meshes_) {
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            const glm::vec3& a = vertices_[static_cast<size_t>(list[i])];
            const glm::vec3& b = vertices_[static_cast<size_t>(list[i + 1])];
            const glm::vec3& c = vertices_[static_cast<size_t>(list[i + 2])];
            // Left unnormalised on purpose: its length is twice the triangle's area, so adding it
            // up weights large faces more. For (0,0,0), (0,1,0), (1,0,0) it is (0,0,-1).
            const glm::vec3 face = glm::cross(b - a, c - a);
            for (size_t k = 0; k < 3; ++k)
                sums[static_cast<size_t>(list[i + k])] += face;
        }
    }
    for (auto& n : sums) {
        const float length = glm::length(n);
        // Avoids dividing by zero for vertices that no triangle uses or whose face normals cancel
        // out.
        n = length > 1e-12f ? n / length : glm::vec3(0.0f);
    }
    normals_ = std::move(sums);
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starts from a real vertex so the origin is not pulled into the box. Vertices without
    // triangles count too: x from 1 to 5 gives centre 3 and size 4.
    glm::vec3 lo = vertices_.front(), hi = vertices_.front();
    for (const auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.size = hi - lo;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    sub_meshes_.assign(1, {});
    bounds_ = Bounds{};
}

// Marks whatever copies are still listed. After OnDestroyed the list is empty and this does
// nothing.
MeshFilter::~MeshFilter() {
    for (auto& ref : instances_)
        if (Mesh* m = ref.get()) m->MarkDestroyed();
}

// Returns the slot's mesh when this filter made it, so repeated calls give the same copy. Putting
// another mesh in the slot leads to a new copy on the next call, while earlier copies stay listed
// until the filter goes.
Mesh* MeshFilter::mesh() {
    Mesh* source = shared_.get();
    for (const auto& ref : instances_)
        if (source && ref.get() == source) return source;
    Mesh* copy = source ? Render::Module().Adopt(std::make_unique<Mesh>(*source)) : Mesh::New();
    copy->SetName((source ? source->name() : std::string("Mesh")) + " Instance");
    instances_.emplace_back(copy);
    shared_ = Ref<Mesh>(copy);
    return copy;
}

void MeshFilter::OnDestroyed() {
    for (auto& ref : instances_)
        if (Mesh* m = ref.get()) World::Current().DestroyImmediate(m);
    instances_.clear();
}

}  // namespace engine
