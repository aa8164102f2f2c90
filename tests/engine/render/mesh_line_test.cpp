/*
 * Checks the rules of mesh editing, the per-filter mesh copy and the points of a line renderer.
 * Mesh setters validate the whole edit before applying it: a refused edit returns false, logs one
 * error and leaves the mesh as it was. Vertices therefore have to be set before the triangles that
 * index them. Line renderers are more lenient, ignoring surplus points and logging access outside
 * the range.
 */
#include <gtest/gtest.h>

#include "engine/base/object.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using engine::LineRenderer;
using engine::Mesh;

class MeshTest : public rwtest::RenderTest {
protected:
    // A unit quad in the x-y plane made of two triangles, wound to face -z (towards a camera
    // looking down +z).
    static void Quad(Mesh& mesh) {
        // ASSERT macros need a function returning void. A failure here leaves only this helper and
        // not the calling test, which would carry on with an incomplete mesh.
        ASSERT_TRUE(mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}));
        ASSERT_TRUE(mesh.SetTriangles({0, 1, 2, 0, 2, 3}));
    }
};

TEST_F(MeshTest, SubMeshesKeepTheirOwnTriangleLists) {
    Mesh mesh;
    ASSERT_TRUE(mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}));
    // The count has to be raised before sub-mesh 1 can be filled, as a missing sub-mesh is
    // refused.
    mesh.SetSubMeshCount(2);
    EXPECT_TRUE(mesh.SetTriangles({0, 1, 2}, 0));
    EXPECT_TRUE(mesh.SetTriangles({0, 2, 3}, 1));
    EXPECT_EQ(mesh.GetTriangles(1), (std::vector<int>{0, 2, 3}));
    // The combined list joins the sub-meshes in index order.
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    // The bounds are up to date without an explicit recalculation: x and y run from 0 to 1, so the
    // centre is 0.5.
    EXPECT_EQ(mesh.bounds().center, glm::vec3(0.5f, 0.5f, 0));
    // Lowering the count drops the triangles of the removed sub-mesh, leaving the three indices of
    // the first.
    mesh.SetSubMeshCount(1);
    EXPECT_EQ(mesh.triangles().size(), 3u);
}

TEST_F(MeshTest, RecalculateNormalsFacesTheWindingSide) {
    Mesh mesh;
    Quad(mesh);
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals().size(), 4u);
    for (const glm::vec3& n : mesh.normals()) {
        // For triangle 0, 1, 2 the cross product of the edges (0, 1, 0) and (1, 1, 0) is (0, 0,
        // -1), so the winding order alone decides which side the normal faces.
        EXPECT_NEAR(n.z, -1.0f, 1e-6f);
        EXPECT_NEAR(n.x, 0.0f, 1e-6f);
    }
}

struct BadMeshCase {
    // Becomes the suffix of the test name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    // Makes one bad edit to a valid quad and passes on the setter's result, where false means
    // refused.
    std::function<bool(Mesh&)> act;
};

class BadMeshEdits : public MeshTest, public ::testing::WithParamInterface<BadMeshCase> {};

TEST_P(BadMeshEdits, AreRefusedWithOneErrorAndChangeNothing) {
    Mesh mesh;
    Quad(mesh);
    // Copies are taken, not references, so that a partly applied edit would show up in the
    // comparison.
    const auto triangles = mesh.triangles();
    const auto vertices = mesh.vertices();
    EXPECT_FALSE(GetParam().act(mesh));
    EXPECT_EQ(mesh.triangles(), triangles);
    EXPECT_EQ(mesh.vertices(), vertices);
    EXPECT_EQ(log().ErrorCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(All, BadMeshEdits,
                         ::testing::Values(BadMeshCase{"IndexPastTheVertices",
                                                       [](Mesh& m) {
                                                           // The quad has vertices 0 to 3, so index 4 is the
                                                           // first one out of range.
                                                           return m.SetTriangles({0, 1, 4});
                                                       }},
                                           BadMeshCase{"NotAMultipleOfThree",
                                                       [](Mesh& m) {
                                                           return m.SetTriangles({0, 1});
                                                       }},
                                           BadMeshCase{"NoSuchSubMesh",
                                                       [](Mesh& m) {
                                                           return m.SetTriangles({0, 1, 2}, 3);
                                                       }},
                                           BadMeshCase{"NormalsOfTheWrongLength",
                                                       [](Mesh& m) {
                                                           // One normal for four vertices; the lengths have to
                                                           // match.
                                                           return m.SetNormals({{0, 0, 1}});
                                                       }},
                                           BadMeshCase{
                                               "DroppingUsedVertices",
                                               [](Mesh& m) {
                                                   // Two vertices would leave the triangle indices 2
                                                   // and 3 pointing at nothing, so the shrink is
                                                   // refused.
                                                   return m.SetVertices({{0, 0, 0}, {1, 1, 1}});
                                               }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeshTest, MeshFilterCopiesTheSharedMeshOnFirstAccess) {
    Mesh* shared = Mesh::New();
    shared->SetName("Rock");
    Quad(*shared);
    auto* filter = engine::Object::Create("Rock")->AddComponent<engine::MeshFilter>();
    filter->SetSharedMesh(shared);
    // The first access copies the shared mesh and later ones return that same copy, so edits such
    // as the normals below stay with this filter.
    Mesh* own = filter->mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Rock Instance");
    EXPECT_EQ(filter->mesh(), own);
    own->RecalculateNormals();
    EXPECT_TRUE(shared->normals().empty());
}

class LineRendererTest : public rwtest::RenderTest {};

TEST_F(LineRendererTest, PositionsFollowCountAndRangeRules) {
    auto* line = engine::Object::Create("Ring")->AddComponent<LineRenderer>();
    EXPECT_EQ(line->positionCount(), 2);
    line->SetPositionCount(3);
    EXPECT_EQ(line->GetPosition(2), glm::vec3(0.0f));
    // The list never grows the line: with a count of 3 the fourth point is ignored and the return
    // value tells how many were stored.
    EXPECT_EQ(line->SetPositions({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}), 3);
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(2), glm::vec3(3, 0, 0));
    // Valid indices are 0 to 2. The write is dropped, the read of -1 gives zero, and each logs one
    // error.
    line->SetPosition(3, {9, 9, 9});
    EXPECT_EQ(line->GetPosition(-1), glm::vec3(0.0f));
    EXPECT_EQ(log().ErrorCount(), 2u);
    line->SetStartWidth(0.5f);
    line->SetEndWidth(1.5f);
    // The width runs linearly from start to end: 0.5 + (1.5 - 0.5) * 0.5 = 1.
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 1.0f);
}

TEST_F(LineRendererTest, LocalSpacePointsGoThroughTheTransform) {
    auto* line = engine::Object::Create("Ring")->AddComponent<LineRenderer>();
    line->transform().SetPosition({0, 0, 10});
    line->SetPositionCount(1);
    line->SetPosition(0, {1, 2, 0});
    // Points are in world space by default, so the object's position has no effect until that is
    // switched off. Then z becomes 0 + 10.
    EXPECT_EQ(line->WorldPosition(0), glm::vec3(1, 2, 0));
    line->SetUseWorldSpace(false);
    EXPECT_EQ(line->WorldPosition(0), glm::vec3(1, 2, 10));
}

}  // namespace
