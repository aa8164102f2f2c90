/*
 * Generates the built-in shapes as code and registers a factory for each under its name. Each
 * shape function fills a MeshBuilder: round shapes describe a profile and have Lathe turn it about
 * the y axis, flat faces are added as quads or caps. Faces all pass through Triangle, which
 * settles the winding from the vertex normals, so normals must be right before a face is added.
 * Finish then moves the arrays into a Mesh.
 */
#include "engine/render/primitive_meshes.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/base/asset.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;  // around the y axis
// Keep this even: AddHemisphere takes half of it as its step count, and an odd value would lose a
// ring.
constexpr int kRings = 16;     // pole to pole of a sphere

// The vertex, normal and uv arrays grow together in Vertex, so one index addresses all three.
struct MeshBuilder {
    std::vector<glm::vec3> vertices, normals;
    std::vector<glm::vec2> uv;
    std::vector<int> triangles;

    int Vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& texcoord) {
        vertices.push_back(position);
        normals.push_back(normal);
        uv.push_back(texcoord);
        return static_cast<int>(vertices.size()) - 1;
    }
    // Winds the triangle so that its face turns the way its vertex normals point; a triangle
    // without area (at a pole) is left out.
    void Triangle(int a, int b, int c) {
        // The cross product is as long as twice the triangle's area, and its direction depends on
        // the order of the corners. The test below compares its squared length, so the limit is a
        // length of about 1e-7.
        const glm::vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (glm::dot(face, face) < 1e-14f) return;
        // Callers may pass corners in either direction. In Plane, q0, q1, q2 give a cross product
        // of (0, -100, 0) against normals pointing up, so the last two are swapped and 0, 2, 1 is
        // stored.
        if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0.0f) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
    // Corners must follow the outline in order, since both triangles share the diagonal from a to
    // c. Next to a pole two corners coincide, and just one of the two triangles survives.
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // A surface of revolution about y: each profile point is (radius, height) with its normal
    // (outward, up) in the profile plane.
    struct ProfilePoint {
        float radius, height, normal_out, normal_up;
    };
    // Needs at least two profile points, because v divides by the count minus one. v follows the
    // point's index, not its height, so unevenly spaced points stretch the texture.
    void Lathe(const std::vector<ProfilePoint>& profile) {
        const int first = static_cast<int>(vertices.size());
        // With 24 segments a ring has 25 vertices. The first and last share a position but carry u
        // = 0 and u = 1; with a single shared vertex the last segment would run the texture
        // backwards.
        const int columns = kSegments + 1;  // the seam is doubled for its texture coordinates
        for (size_t i = 0; i < profile.size(); ++i) {
            const ProfilePoint& p = profile[i];
            const float v = static_cast<float>(i) / static_cast<float>(profile.size() - 1);
            for (int j = 0; j < columns; ++j) {
                const float angle = 2.0f * kPi * static_cast<float>(j) / kSegments;
                const float c = std::cos(angle), s = std::sin(angle);
                Vertex({p.radius * c, p.height, p.radius * s},
                       glm::normalize(glm::vec3(p.normal_out * c, p.normal_up, p.normal_out * s)),
                       {static_cast<float>(j) / kSegments, v});
            }
        }
        for (size_t i = 0; i + 1 < profile.size(); ++i) {
            const int row = first + static_cast<int>(i) * columns;
            // At j = 23, j + 1 reaches the doubled seam vertex, so no wrap to column 0 is needed
            // here.
            for (int j = 0; j < kSegments; ++j)
                Quad(row + j, row + j + 1, row + columns + j + 1, row + columns + j);
        }
    }
    // A flat disc of radius 0.5 at `height` facing up (+1) or down (-1).
    void Cap(float height, float facing) {
        const glm::vec3 normal(0.0f, facing, 0.0f);
        const int centre = Vertex({0.0f, height, 0.0f}, normal, {0.5f, 0.5f});
        const int first = static_cast<int>(vertices.size());
        // The rim gets its own vertices even where a Lathe side ends at the same place, because
        // their normals point along y rather than outward; this keeps the edge sharp. The uv is
        // the same at both ends of the circle, so the ring closes with a modulo instead of a
        // doubled seam.
        for (int j = 0; j < kSegments; ++j) {
            const float angle = 2.0f * kPi * static_cast<float>(j) / kSegments;
            const float c = std::cos(angle), s = std::sin(angle);
            Vertex({0.5f * c, height, 0.5f * s}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
        }
        for (int j = 0; j < kSegments; ++j)
            Triangle(centre, first + j, first + (j + 1) % kSegments);
    }

    // Moves the arrays out, so a builder serves for one mesh.
    Mesh Finish() {
        Mesh mesh;
        mesh.SetVertices(std::move(vertices));
        mesh.SetNormals(std::move(normals));
        mesh.SetUVs(std::move(uv));
        mesh.SetTriangles(std::move(triangles));
        return mesh;
    }
};

// A half-sphere of radius 0.5 about `centre`, from the equator to the pole (+1 up, -1 down);
// points in increasing height.
void AddHemisphere(std::vector<MeshBuilder::ProfilePoint>& profile, float centre, float pole) {
    const int steps = kRings / 2;
    for (int k = 0; k <= steps; ++k) {
        // Going down, the index runs backwards so that heights still increase: k = 0 gives i = 8
        // and theta = -90 degrees, the bottom pole, and k = 8 gives the equator.
        const int i = pole > 0 ? k : steps - k;
        const float theta = pole * 0.5f * kPi * static_cast<float>(i) / steps;
        profile.push_back({0.5f * std::cos(theta), centre + 0.5f * std::sin(theta), std::cos(theta),
                           std::sin(theta)});
    }
}

Mesh Box() {
    MeshBuilder b;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        // Each face has four vertices of its own, 24 in all, so that its normal stays flat up to
        // the edges. u and v are the half-edges along the other two axes; for the negative side
        // their order gives the opposite winding, which Triangle turns round.
        for (float sign : {1.0f, -1.0f}) {
            const glm::vec3 n = axes[axis] * sign;
            const glm::vec3 u = axes[(axis + 1) % 3] * 0.5f, v = axes[(axis + 2) % 3] * 0.5f;
            const glm::vec3 c = n * 0.5f;
            const int q0 = b.Vertex(c - u - v, n, {0, 0});
            const int q1 = b.Vertex(c + u - v, n, {1, 0});
            const int q2 = b.Vertex(c + u + v, n, {1, 1});
            const int q3 = b.Vertex(c - u + v, n, {0, 1});
            b.Quad(q0, q1, q2, q3);
        }
    }
    return b.Finish();
}

Mesh Sphere() {
    std::vector<MeshBuilder::ProfilePoint> profile;
    AddHemisphere(profile, 0.0f, -1.0f);
    profile.pop_back();  // the equator once
    AddHemisphere(profile, 0.0f, 1.0f);
    MeshBuilder b;
    b.Lathe(profile);
    return b.Finish();
}

Mesh Capsule() {
    std::vector<MeshBuilder::ProfilePoint> profile;
    // Both equators stay in the profile, at heights -0.5 and 0.5. The strip Lathe builds between
    // them is the straight side.
    AddHemisphere(profile, -0.5f, -1.0f);
    AddHemisphere(profile, 0.5f, 1.0f);
    MeshBuilder b;
    b.Lathe(profile);
    return b.Finish();
}

Mesh Cylinder() {
    MeshBuilder b;
    b.Lathe({{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}});
    b.Cap(1.0f, 1.0f);
    b.Cap(-1.0f, -1.0f);
    return b.Finish();
}

Mesh Plane() {
    MeshBuilder b;
    const glm::vec3 up(0, 1, 0);
    const int q0 = b.Vertex({-5, 0, -5}, up, {0, 0});
    const int q1 = b.Vertex({5, 0, -5}, up, {1, 0});
    const int q2 = b.Vertex({5, 0, 5}, up, {1, 1});
    const int q3 = b.Vertex({-5, 0, 5}, up, {0, 1});
    b.Quad(q0, q1, q2, q3);
    return b.Finish();
}

}  // namespace

std::string_view PrimitiveMeshName(PrimitiveShape shape) {
    // The enum value is the index, so PrimitiveShape and kPrimitiveMeshNames must keep the same
    // order.
    return kPrimitiveMeshNames[static_cast<int>(shape)];
}

Mesh BuildPrimitiveMesh(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box: return Box();
        case PrimitiveShape::Sphere: return Sphere();
        case PrimitiveShape::Cylinder: return Cylinder();
        case PrimitiveShape::Capsule: return Capsule();
        case PrimitiveShape::Plane: return Plane();
    }
    // Reached only by a value outside the enum, which gets a box.
    return Box();
}

void RegisterPrimitiveMeshes() {
    for (PrimitiveShape shape :
         {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Cylinder,
          PrimitiveShape::Capsule, PrimitiveShape::Plane})
        BuiltinAssets::Register(std::string(PrimitiveMeshName(shape)), [shape] {
            // The mesh is built when the factory is called, not at registration, and each call
            // makes a new one. shape is captured by value because the loop variable is gone by
            // then.
            return std::make_unique<Mesh>(BuildPrimitiveMesh(shape));
        });
}

}  // namespace engine
