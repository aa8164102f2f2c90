/*
 * Rebuilds a mesh's vertex normals, smoothing across faces that meet within a given angle. The
 * first pass computes a normal per triangle and files each corner under its quantised position;
 * the second sums, for each corner, the normals of nearby-facing triangles at that position.
 * Keying by position rather than index lets duplicated vertices, even in different submeshes,
 * smooth together.
 */
#include "game/extension_mesh.h"

#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include <glm/geometric.hpp>

namespace Qorv_Rillwright::Scripts::Core::Extension {

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kNormaliseEpsilon = 1e-5f;

// Vectors too short to have a dependable direction become zero, which also avoids dividing by
// zero.
glm::vec3 Normalised(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > kNormaliseEpsilon ? v / length : glm::vec3(0.0f);
}

// Round half to even; out-of-range and non-finite coordinates clamp instead of overflowing.
int64_t Quantise(float coordinate) {
    const float scaled = coordinate * static_cast<float>(ExtensionMesh::VertexKey::Tolerance);
    if (std::isnan(scaled)) return 0;
    // Slightly under 2^63, so the cast below stays within int64_t.
    constexpr float kLimit = 9.2e18f;
    if (scaled >= kLimit) return std::numeric_limits<int64_t>::max();
    if (scaled <= -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::nearbyint(scaled));
}

}  // namespace

ExtensionMesh::VertexKey::VertexKey(const glm::vec3& position)
    : _x(Quantise(position.x)), _y(Quantise(position.y)), _z(Quantise(position.z)) {}

int32_t ExtensionMesh::VertexKey::GetHashCode() const {
    uint64_t h = FNV32Init;
    h = (h ^ static_cast<uint64_t>(_x)) * FNV32Prime;
    h = (h ^ static_cast<uint64_t>(_y)) * FNV32Prime;
    h = (h ^ static_cast<uint64_t>(_z)) * FNV32Prime;
    // Folds the upper half into the lower so that all 64 bits affect the 32-bit result.
    return static_cast<int32_t>(static_cast<uint32_t>(h ^ (h >> 32)));
}

void ExtensionMesh::RecalculateNormals(engine::Mesh& mesh, float angle) {
    // Comparing cosines avoids an acos per pair. An angle of 60 gives 0.5, so faces at right
    // angles (dot 0) stay hard-edged.
    const float threshold = std::cos(angle * kDegToRad);
    const std::vector<glm::vec3>& vertices = mesh.vertices();
    // Vertices that no triangle uses keep this zero normal.
    std::vector<glm::vec3> normals(vertices.size(), glm::vec3(0.0f));
    std::vector<std::vector<glm::vec3>> faceNormals(mesh.subMeshCount());
    std::unordered_map<VertexKey, std::vector<VertexEntry>, VertexKey::Hash> dictionary(
        vertices.size());

    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<int>& triangles = mesh.GetTriangles(s);
        faceNormals[s].resize(triangles.size() / 3);
        // Leftover indices are ignored: 7 indices make two triangles, matching the resize above.
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const int i1 = triangles[i];
            const int i2 = triangles[i + 1];
            const int i3 = triangles[i + 2];
            const int32_t face = static_cast<int32_t>(i / 3);
            // A triangle with no area gets a zero normal and so adds nothing to the sums.
            faceNormals[s][face] =
                Normalised(glm::cross(vertices[i2] - vertices[i1], vertices[i3] - vertices[i1]));
            for (int index : {i1, i2, i3})
                dictionary[VertexKey(vertices[index])].emplace_back(s, face, index);
        }
    }

    for (const auto& [key, entries] : dictionary) {
        for (const VertexEntry& left : entries) {
            const glm::vec3& leftFace = faceNormals[left.MeshIndex][left.TriangleIndex];
            glm::vec3 sum(0.0f);
            for (const VertexEntry& right : entries) {
                const glm::vec3& rightFace = faceNormals[right.MeshIndex][right.TriangleIndex];
                // Triangles sharing the very same vertex index are summed whatever their angle;
                // the threshold only decides between separate vertices at one position.
                if (left.VertexIndex == right.VertexIndex ||
                    glm::dot(leftFace, rightFace) >= threshold)
                    sum += rightFace;
            }
            // Face normals have unit length, so each triangle weighs the same whatever its area.
            normals[left.VertexIndex] = Normalised(sum);
        }
    }

    mesh.SetNormals(std::move(normals));
}

}  // namespace Qorv_Rillwright::Scripts::Core::Extension
