#pragma once
// Smooth vertex normals with a crease angle.
//
// RecalculateNormals(mesh, angle) sets every vertex normal from the face normals of the
// triangles that meet at its position: the faces whose normals lie within `angle` degrees of
// the vertex's own face (dot product >= cos(angle)) are summed and the sum normalised. Vertices
// closer than 1/100000 in every axis count as one position (VertexKey), even when they are
// separate vertices of the mesh, so split seams are smoothed too. A vertex used by several
// faces takes the result computed for its last use (sub-mesh order, then index-list order).
// Degenerate faces, and sums of length 1e-5 or less, give zero normals. Angle 0 keeps only
// exactly parallel faces together (hard edges); 180 averages every face around a position.
#include <cstddef>
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/render/mesh.h"

namespace Qorv_Rillwright::Scripts::Core::Extension {

class ExtensionMesh {
public:
    ExtensionMesh() = delete;

    static void RecalculateNormals(engine::Mesh& mesh, float angle);

    // A position rounded to 1/Tolerance (halves to even, in single precision).
    struct VertexKey {
        static constexpr int64_t Tolerance = 100000;
        static constexpr uint64_t FNV32Init = 2166136261u;
        static constexpr uint64_t FNV32Prime = 16777619u;

        explicit VertexKey(const glm::vec3& position);

        int64_t _x;
        int64_t _y;
        int64_t _z;

        bool operator==(const VertexKey&) const = default;
        // FNV over the three fields in wrapping 64-bit arithmetic, folded to 32 bits.
        int32_t GetHashCode() const;
        struct Hash {
            size_t operator()(const VertexKey& key) const {
                return static_cast<uint32_t>(key.GetHashCode());
            }
        };
    };

    // One use of a vertex by a triangle.
    struct VertexEntry {
        VertexEntry(int32_t meshIndex, int32_t triangleIndex, int32_t vertexIndex)
            : MeshIndex(meshIndex), TriangleIndex(triangleIndex), VertexIndex(vertexIndex) {}
        int32_t MeshIndex;
        int32_t TriangleIndex;
        int32_t VertexIndex;
    };
};

}  // namespace Qorv_Rillwright::Scripts::Core::Extension
