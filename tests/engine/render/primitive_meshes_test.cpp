// The built-in primitive meshes: their sizes, outward faces, and their names as designer data
// uses them (loaded like assets, one instance per world, never read from a file).
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "engine/data/resources.h"
#include "engine/data/resources_module.h"
#include "engine/render/mesh.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/support/case_name.h"

namespace {

using engine::PrimitiveShape;

struct ShapeCase {
    const char* name;
    PrimitiveShape shape;
    // Full extents along each axis, not half extents. A capsule of {1, 2, 1} centred on the origin
    // therefore reaches from y = -1 to y = 1.
    glm::vec3 size;
    bool closed;  // faces point away from the centre (the plane: up)
};

class PrimitiveShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapes, HaveTheirSizeAndFacesThatPointOutwards) {
    const engine::Mesh mesh = engine::BuildPrimitiveMesh(GetParam().shape);
    const glm::vec3 size = mesh.bounds().size;
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(size[axis], GetParam().size[axis], 1e-4f) << "axis " << axis;
    // The winding check below needs this centre: with the shape around the origin, a point's own
    // position vector also serves as an outward direction.
    EXPECT_NEAR(glm::length(mesh.bounds().center), 0.0f, 1e-4f);
    EXPECT_EQ(mesh.normals().size(), mesh.vertices().size());
    EXPECT_EQ(mesh.uv().size(), mesh.vertices().size());
    const std::vector<int> triangles = mesh.triangles();
    // An empty index list would skip the loop and let the test pass without looking at a face, so
    // the test stops here instead.
    ASSERT_FALSE(triangles.empty());
    const auto& v = mesh.vertices();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const glm::vec3 a = v[triangles[t]], b = v[triangles[t + 1]], c = v[triangles[t + 2]];
        const glm::vec3 face = glm::cross(b - a, c - a);  // the front, by the engine's winding
        // The centroid of a triangle on a convex shape around the origin points outwards. A top
        // face of the unit box with normal (0, 1, 0) has its centroid at y = 0.5, so the dot
        // product is 0.5. The plane lies in y = 0, where centroids say nothing about the facing
        // side, hence the fixed up vector. A triangle without area gives 0 and fails too.
        const glm::vec3 outwards = GetParam().closed ? (a + b + c) / 3.0f : glm::vec3(0, 1, 0);
        ASSERT_GT(glm::dot(face, outwards), 0.0f) << "triangle " << t / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveShapes,
    ::testing::Values(ShapeCase{"Box", PrimitiveShape::Box, {1, 1, 1}, true},
                      ShapeCase{"Sphere", PrimitiveShape::Sphere, {1, 1, 1}, true},
                      ShapeCase{"Cylinder", PrimitiveShape::Cylinder, {1, 2, 1}, true},
                      ShapeCase{"Capsule", PrimitiveShape::Capsule, {1, 2, 1}, true},
                      ShapeCase{"Plane", PrimitiveShape::Plane, {10, 0, 10}, false}),
    [](const auto& info) { return rwtest::CaseName(info.param.name); });

class PrimitiveAssets : public rwtest::RenderTest {
protected:
    void SetUp() override {
        // The base set-up installs the render module and boots the scene before the two
        // registrations run.
        RenderTest::SetUp();
        engine::RegisterRenderAssetTypes();
        engine::RegisterRenderTypes();
    }
};

TEST_F(PrimitiveAssets, LoadByNameAsOneSharedMeshWithoutAFile) {
    for (std::string_view name : engine::kPrimitiveMeshNames) {
        engine::Mesh* mesh = engine::Resources::Load<engine::Mesh>(name);
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_EQ(mesh->name(), name);
        EXPECT_GT(mesh->vertexCount(), 0) << name;
        // Compares addresses: a second load has to return the same object, not an equal copy.
        EXPECT_EQ(engine::Resources::Load<engine::Mesh>(name), mesh) << name;
    }
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(PrimitiveAssets, DesignerDataNamesThemInAMeshFilter) {
    engine::Object* tree = engine::ResourcesModule::Get().BuildTemplate(
        R"({"name": "Worker", "components": [
              {"type": "Engine.MeshFilter", "fields": {"mesh": "Primitive/Capsule"}},
              {"type": "Engine.MeshRenderer"}]})",
        "Worker", "templates/Worker.json");
    ASSERT_NE(tree, nullptr);
    auto* filter = tree->GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    // Equal pointers show that the text in the field led to the shared mesh, so the component did
    // not receive a copy of its own.
    EXPECT_EQ(filter->sharedMesh(), engine::Resources::Load<engine::Mesh>("Primitive/Capsule"));
    EXPECT_EQ(log().ErrorCount(), 0u);
}

}  // namespace
