// What the picture shows of the level: meshes in their material colours where the camera
// projects them, depth, one-sided faces, layers, clipping at the camera, blending, lines,
// sprites, particles and the cameras' own order, viewports and clears.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "tests/display/picture_fixture.h"
#include "tests/support/case_name.h"

namespace displaytest {
namespace {

using engine::Color;
using engine::PrimitiveShape;

// Builds small scenes from primitive shapes, lines, sprites and particles, paints them with the
// fixture's painter and reads single pixels back where the camera projects a known world point.
// Shaded surfaces are judged by their strongest channel, because light changes the exact value,
// while backgrounds and sprites are compared as exact colours within a small tolerance. A change
// to the scene shows only after the next Paint(), which steps the world before it draws. Several
// tests therefore change one property and paint again to compare the two results.
constexpr Color kRed{0.9f, 0.1f, 0.1f, 1.0f};
constexpr Color kBlue{0.1f, 0.2f, 0.9f, 1.0f};
constexpr Color kGreen{0.2f, 0.8f, 0.2f, 1.0f};

class ScenePicture : public PictureTest {};

TEST_F(ScenePicture, ClearsToTheBackgroundAndShadesAMeshInItsMaterialColour) {
    engine::Camera* camera = MakeCamera({0, 3, -8}, {0, 0, 0});
    MakeShape(PrimitiveShape::Box, {0, 0, 0}, kRed, glm::vec3(2));
    Paint();
    EXPECT_TRUE(Near(engine::ToColor(picture.at(2, 2)), kSky));
    // The box is scaled to 2, so it spans -1 to 1 on each axis: this point lies on its top face
    // and the next one on the face towards the camera.
    const Color top = AtWorld(*camera, {0, 1, 0.3f});
    const Color front = AtWorld(*camera, {0, 0, -1});
    EXPECT_EQ(DominantChannel(top), 0) << engine::ToString(top);
    EXPECT_EQ(DominantChannel(front), 0) << engine::ToString(front);
    // The sun is above: the top face is the brighter one, and neither is the bare colour.
    EXPECT_GT(top.r, front.r + 0.05f);
    // Lighting darkens the material's 0.9 red even on the brighter face.
    EXPECT_LT(top.r, kRed.r);
}

TEST_F(ScenePicture, AMeshWithoutAMaterialIsLightGrey) {
    engine::Camera* camera = MakeCamera({0, 3, -8}, {0, 0, 0});
    // Color::Clear() makes MakeShape leave the renderer without a material.
    MakeShape(PrimitiveShape::Sphere, {0, 0, 0}, Color::Clear(), glm::vec3(2));
    Paint();
    // The sphere's centre is hidden inside it, but it projects to the same pixel as the surface in
    // front of it.
    const Color c = AtWorld(*camera, {0, 0, 0});
    // -1 means that no channel leads, which is what a grey gives; the next check rules out a very
    // dark one.
    EXPECT_EQ(DominantChannel(c), -1) << engine::ToString(c);
    EXPECT_GT(c.r, 0.3f);
}

struct OrderCase {
    const char* name;
    bool near_first;
};

// Runs the same scene with either box created first, so the result cannot come from creation order
// alone.
class DepthOrder : public ScenePicture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DepthOrder, TheNearerSurfaceCoversTheFartherWhateverTheOrder) {
    engine::Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0});
    if (GetParam().near_first) {
        MakeShape(PrimitiveShape::Box, {0, 0, -2}, kBlue);
        MakeShape(PrimitiveShape::Box, {0, 0, 2}, kRed, glm::vec3(4));
    } else {
        MakeShape(PrimitiveShape::Box, {0, 0, 2}, kRed, glm::vec3(4));
        MakeShape(PrimitiveShape::Box, {0, 0, -2}, kBlue);
    }
    Paint();
    // The small box's front face is at z -2.5. The large red box stands behind this point, so
    // without a correct depth test the pixel could read red.
    EXPECT_EQ(DominantChannel(AtWorld(*camera, {0, 0, -2.5f})), 2);
    // The large box's front face is at z 0, 10 units from the camera. The small one, 7.5 units
    // away and 0.5 to each side, hides only about 0.5 * 10 / 7.5 = 0.67 there, so 1.7 is clear of
    // it.
    EXPECT_EQ(DominantChannel(AtWorld(*camera, {1.7f, 1.7f, 0})), 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, DepthOrder,
                         ::testing::Values(OrderCase{"NearFirst", true},
                                           OrderCase{"FarFirst", false}),
                         [](const auto& info) { return rwtest::CaseName(info.param.name); });

TEST_F(ScenePicture, OnlyTheFrontOfAFaceIsDrawn) {
    MakeShape(PrimitiveShape::Plane, {0, 0, 0}, kGreen);
    engine::Camera* above = MakeCamera({0, 4, -6}, {0, 0, 0});
    Paint();
    EXPECT_EQ(DominantChannel(AtWorld(*above, {0, 0, 0})), 1);
    // The position is set before LookAt, because the direction to the target depends on where the
    // camera stands.
    above->transform().SetPosition({0, -4, -6});
    above->transform().LookAt({0, 0, 0});
    Paint();
    // From below the camera faces the plane's back, which is skipped, so the background stays.
    EXPECT_TRUE(Near(AtWorld(*above, {0, 0, 0}), kSky));
}

TEST_F(ScenePicture, AMirroredObjectStillShowsItsOutside) {
    engine::Camera* camera = MakeCamera({0, 3, -8}, {0, 0, 0});
    // A negative scale on one axis reverses the winding of the triangles. Choosing the front by
    // winding has to allow for that, or the outer faces would be taken for backs and dropped.
    MakeShape(PrimitiveShape::Box, {0, 0, 0}, kRed, {-2, 2, 2});
    Paint();
    EXPECT_EQ(DominantChannel(AtWorld(*camera, {0, 0, -1})), 0);
    EXPECT_EQ(DominantChannel(AtWorld(*camera, {0, 1, 0.3f})), 0);
}

TEST_F(ScenePicture, ACameraShowsOnlyTheLayersOfItsCullingMask) {
    engine::Camera* camera = MakeCamera({0, 3, -8}, {0, 0, 0});
    engine::Object* box = MakeShape(PrimitiveShape::Box, {0, 0, 0}, kRed, glm::vec3(2));
    box->SetLayer(8);
    // Every layer but 8 is visible to the camera, so the box disappears while the background is
    // still cleared.
    camera->SetCullingMask(~(1u << 8));
    Paint();
    EXPECT_TRUE(Near(AtWorld(*camera, {0, 0, -1}), kSky));
    // Now only bit 8 is set, and the same box comes back without being touched.
    camera->SetCullingMask(1u << 8);
    Paint();
    EXPECT_EQ(DominantChannel(AtWorld(*camera, {0, 0, -1})), 0);
}

TEST_F(ScenePicture, GroundReachingBehindTheCameraIsClippedAtTheNearPlane) {
    // A camera just above a wide ground: the ground passes under and behind it.
    MakeCamera({0, 1, 0}, {0, 0.2f, 10});
    // Triangles of this size have corners behind the camera. Such corners have no valid
    // projection, so the triangles must be cut at the near plane before the perspective divide.
    MakeShape(PrimitiveShape::Plane, {0, 0, 0}, kGreen, glm::vec3(20));
    Paint();
    // Left edge, centre and right edge of the 270 pixel wide picture: row 5 is near the bottom and
    // shows ground, row 470 is above the horizon and shows sky.
    for (int x : {5, 135, 264}) {
        EXPECT_EQ(DominantChannel(engine::ToColor(picture.at(x, 5))), 1) << "x " << x;
        EXPECT_TRUE(Near(engine::ToColor(picture.at(x, 470)), kSky)) << "x " << x;
    }
}

TEST_F(ScenePicture, AColourWithAlphaBlendsOverWhatIsBehind) {
    engine::Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0});
    MakeShape(PrimitiveShape::Box, {0, 0, 2}, kRed, glm::vec3(4));
    MakeShape(PrimitiveShape::Box, {0, 0, -2}, {kBlue.r, kBlue.g, kBlue.b, 0.5f});
    Paint();
    // Before lighting, half of each colour gives red 0.5 * 0.1 + 0.5 * 0.9 = 0.5 and the same for
    // blue. An opaque front box would leave red near 0.1, and a missing one would leave blue near
    // 0.1.
    const Color c = AtWorld(*camera, {0, 0, -2.5f});
    EXPECT_GT(c.r, 0.2f) << engine::ToString(c);
    EXPECT_GT(c.b, 0.2f) << engine::ToString(c);
}

TEST_F(ScenePicture, ALineRingShowsOnTheGroundAroundItsCentre) {
    engine::Camera* camera = MakeCamera({0, 8, -8}, {0, 0, 0});
    MakeShape(PrimitiveShape::Plane, {0, 0, 0}, kGreen);
    auto* ring = world().CreateObject("Ring")->AddComponent<engine::LineRenderer>();
    std::vector<glm::vec3> points;
    // 48 points stand 7.5 degrees apart. The first is not repeated at the end, so SetLoop(true)
    // has to draw the closing segment from point 47 back to point 0.
    for (int i = 0; i < 48; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 48.0f;
        points.push_back({3.0f * std::cos(a), 0.0f, 3.0f * std::sin(a)});
    }
    ring->SetPositionCount(48);
    ring->SetPositions(points);
    ring->SetLoop(true);
    ring->SetStartWidth(0.3f);
    ring->SetEndWidth(0.3f);
    ring->SetStartColor({1, 1, 0, 1});
    ring->SetEndColor({1, 1, 0, 1});
    Paint();
    // These are points 0, 24, 12 and 36 of the ring. They lie at the plane's own height, so the
    // line must also win against a surface at equal depth.
    for (const glm::vec3& p :
         {glm::vec3(3, 0, 0), glm::vec3(-3, 0, 0), glm::vec3(0, 0, 3), glm::vec3(0, 0, -3)}) {
        const Color c = AtWorld(*camera, p);
        EXPECT_GT(c.r, 0.8f) << engine::ToString(c);
        EXPECT_GT(c.g, 0.8f) << engine::ToString(c);
        EXPECT_LT(c.b, 0.3f) << engine::ToString(c);
    }
    // The ring is an outline: the ground inside it stays visible.
    EXPECT_EQ(DominantChannel(AtWorld(*camera, {0, 0, 0})), 1);
}

TEST_F(ScenePicture, ALineGoesFromItsStartColourToItsEndColour) {
    engine::Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0});
    auto* line = world().CreateObject("Line")->AddComponent<engine::LineRenderer>();
    line->SetPositions({{-3, 0, 0}, {3, 0, 0}});
    line->SetStartColor({1, 0, 0, 1});
    line->SetEndColor({0, 0, 1, 1});
    line->SetStartWidth(0.5f);
    line->SetEndWidth(0.5f);
    Paint();
    EXPECT_EQ(DominantChannel(AtWorld(*camera, {-2.8f, 0, 0})), 0);
    EXPECT_EQ(DominantChannel(AtWorld(*camera, {2.8f, 0, 0})), 2);
}

TEST_F(ScenePicture, ASpriteShowsItsTexelsTinted) {
    engine::Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0});
    engine::Texture2D* texture = engine::Texture2D::New(2, 2, engine::TextureFormat::RGBA32, false);
    texture->Fill({0, 1, 0, 1});
    texture->Apply(false);
    auto* sprite = world().CreateObject("Icon")->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Sprite::New(texture, {0, 0, 2, 2}, {0.5f, 0.5f}, 1.0f));
    sprite->SetColor({1, 1, 1, 1});
    Paint();
    // The exact match shows that sprites are not shaded by the light as meshes are.
    EXPECT_TRUE(Near(AtWorld(*camera, {0, 0, 0}), {0, 1, 0, 1}));
    // The tint multiplies the texel, so black turns the green to 0 while alpha stays 1.
    sprite->SetColor({0, 0, 0, 1});
    Paint();
    EXPECT_TRUE(Near(AtWorld(*camera, {0, 0, 0}), {0, 0, 0, 1}));
}

// Counts the pixels of the whole picture whose strongest channel is the given one. The kSky
// background counts as blue (its green 0.3 is below 0.7 * 0.5 = 0.35), so empty sky adds nothing
// to a count of reds.
int CountDominant(const engine::Framebuffer& picture, int channel) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (DominantChannel(engine::ToColor(picture.at(x, y))) == channel) ++count;
    return count;
}

TEST_F(ScenePicture, AParticleSystemShowsOnlyWhileItLives) {
    MakeCamera({0, 2, -6}, {0, 0, 0});
    engine::Object* fx = world().CreateObject("Fx");
    auto* particles = fx->AddComponent<engine::ParticleSystem>();
    particles->SetStartColor({1, 0, 0, 1});
    particles->SetStartSize(0.5f);
    particles->Play();
    Paint();
    EXPECT_GT(CountDominant(picture, 0), 20);
    // Clearing removes the living particles as well; with emission merely stopped, they could
    // still be in the next picture.
    particles->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    Paint();
    EXPECT_EQ(CountDominant(picture, 0), 0);
}

TEST_F(ScenePicture, CamerasDrawInDepthOrderIntoTheirViewports) {
    engine::Camera* full = MakeCamera({0, 0, -10}, {0, 0, 0}, "Full");
    full->SetBackgroundColor(kRed);
    engine::Camera* right = MakeCamera({0, 0, -10}, {0, 0, 0}, "Right");
    right->SetBackgroundColor(kBlue);
    // The right half: columns 135 to 269 of the picture. Column 40 below is therefore outside this
    // viewport and column 230 inside it.
    right->SetRect({0.5f, 0, 0.5f, 1});
    right->SetDepth(1);
    Paint();
    EXPECT_EQ(DominantChannel(engine::ToColor(picture.at(40, 240))), 0);
    EXPECT_EQ(DominantChannel(engine::ToColor(picture.at(230, 240))), 2);
    right->SetDepth(-1);  // now drawn first, and the full camera clears over it
    Paint();
    EXPECT_EQ(DominantChannel(engine::ToColor(picture.at(230, 240))), 0);
}

TEST_F(ScenePicture, ADepthOnlyClearKeepsTheColourBelowAndDrawsOverIt) {
    engine::Camera* back = MakeCamera({0, 0, -10}, {0, 0, 0}, "Back");
    back->SetBackgroundColor(kRed);
    engine::Camera* over = MakeCamera({0, 0, -10}, {0, 0, 0}, "Over");
    over->SetDepth(1);
    // This camera erases only depth, so the red laid down by the first camera remains wherever it
    // draws nothing, as at the corner pixel (5, 5).
    over->SetClearFlags(engine::CameraClearFlags::Depth);
    MakeShape(PrimitiveShape::Box, {0, 0, 0}, kGreen);
    Paint();
    EXPECT_EQ(DominantChannel(engine::ToColor(picture.at(5, 5))), 0);
    EXPECT_EQ(DominantChannel(AtWorld(*over, {0, 0, -0.5f})), 1);
}

TEST_F(ScenePicture, ACameraRenderingIntoATextureIsNotPartOfThePicture) {
    engine::Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0});
    camera->SetBackgroundColor(kRed);
    // The only camera now draws elsewhere, so its red background must not reach the picture, which
    // stays black.
    camera->SetTargetTexture(engine::RenderTexture::New(16, 16));
    Paint();
    EXPECT_TRUE(Near(engine::ToColor(picture.at(135, 240)), Color::Black()));
}

}  // namespace
}  // namespace displaytest
