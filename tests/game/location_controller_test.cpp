// The play area: the ring drawn as a closed circle of line points, and the pooled zone marker
// scaled to the radius at the centre of the "Location" object.
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/base/euler.h"
#include "engine/base/world.h"
#include "engine/data/fields.h"
#include "engine/render/line_renderer.h"
#include "game/extension_draw.h"
#include "game/location_controller.h"
#include "game/pool_manager.h"
#include "tests/support/case_name.h"
#include "tests/support/engine_fixture.h"

namespace {

using Qorv_Rillwright::Scripts::Core::PoolManager;
using Qorv_Rillwright::Scripts::Core::Extension::ExtensionDraw;

// Checks the circle drawing helper by itself, then the location controller that uses a line and a
// zone template to set up the play area. The fixture builds a tagged location object with a line,
// plus a turned template; tests add a controller, fill in its fields and run a frame, which is
// when the set-up happens. Later tests cover reuse of a pooled marker, absent references and
// loading the fields from JSON. Vectors are compared per component within 1e-4.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class PlayAreaTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        BootEmptyScenes({"Main"});
        zoneTemplate = engine::Object::CreateTemplate("Zone");
        // The 45 degree turn makes the template's rotation differ from identity, so a marker that
        // lost it would be noticed.
        zoneTemplate->transform().SetRotation(engine::EulerDegreesToQuat({0.0f, 45.0f, 0.0f}));
        zoneTemplate->transform().SetLocalScale(glm::vec3(1.0f));
        location = engine::Object::Create("Location");
        location->SetTag("Location");
        line = location->AddComponent<engine::LineRenderer>();
    }

    // Returns a controller that has not started yet, so a test can still turn the location or
    // clear a reference before the first frame.
    LocationController* AddController(float radius) {
        auto* controller = location->AddComponent<LocationController>();
        controller->SetRadius(radius);
        controller->SetHeight(0.25f);
        controller->SetWidth(0.1f);
        controller->SetLineRenderer(line);
        controller->SetPrefabZone(zoneTemplate);
        return controller;
    }

    engine::Object* zoneTemplate = nullptr;
    engine::Object* location = nullptr;
    engine::LineRenderer* line = nullptr;
};

// Points of a ring of radius 10 at height 2: it starts on +z and runs towards +x.
struct RingPoint {
    int index;
    glm::vec3 expected;
};

class DrawCircleTest : public PlayAreaTest, public ::testing::WithParamInterface<RingPoint> {};

TEST_P(DrawCircleTest, PointLiesOnTheRing) {
    // Arguments after the line are radius, width and height, in that order.
    ExtensionDraw::DrawCircle(line, 10.0f, 0.5f, 2.0f);
    // 361 points give one per degree plus a closing point that repeats the first. Index 90 is
    // therefore a quarter turn, (10, 2, 0), and index 360 lands on (0, 2, 10) again.
    ASSERT_EQ(line->positionCount(), 361);
    ExpectNear(line->GetPosition(GetParam().index), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Radius10, DrawCircleTest,
    ::testing::Values(RingPoint{0, {0.0f, 2.0f, 10.0f}}, RingPoint{90, {10.0f, 2.0f, 0.0f}},
                      RingPoint{180, {0.0f, 2.0f, -10.0f}}, RingPoint{270, {-10.0f, 2.0f, 0.0f}},
                      RingPoint{360, {0.0f, 2.0f, 10.0f}}),
    [](const auto& info) { return rwtest::CaseName("point", info.param.index); });

TEST_F(PlayAreaTest, DrawCircleSetsUpALocalLineOfTheGivenWidth) {
    // Starts with more points than a ring needs, so leftovers from the longer line would show up
    // in the count and in the radius check below.
    line->SetPositionCount(500);
    ExtensionDraw::DrawCircle(line, 3.0f, 0.75f, 0.0f);
    EXPECT_FALSE(line->useWorldSpace());
    EXPECT_FLOAT_EQ(line->startWidth(), 0.75f);
    EXPECT_FLOAT_EQ(line->endWidth(), 0.75f);
    EXPECT_EQ(line->positionCount(), 361) << "an older, longer line is cut to the ring";
    // Height is left out: the distance is measured in the x-z plane, where each point must lie 3
    // from the centre.
    for (const glm::vec3& p : line->positions())
        EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 3.0f, 1e-4f);
}

TEST_F(PlayAreaTest, DrawCircleWithoutALineIsOneErrorLine) {
    ExtensionDraw::DrawCircle(nullptr, 3.0f, 0.75f, 0.0f);
    EXPECT_EQ(log().ErrorCount(), 1u);
}

class MarkerScaleTest : public PlayAreaTest, public ::testing::WithParamInterface<float> {};

// Radius 0 is a valid input: the ring shrinks to its centre, the marker's scale becomes (0, 0, 5),
// and no error is logged.
TEST_P(MarkerScaleTest, StartDrawsTheRingAndCentresAScaledMarker) {
    const float radius = GetParam();
    LocationController* controller = AddController(radius);
    // Turning the parent separates world from local rotation. A marker that merely inherited the
    // parent's turn, or added it to its own, would fail the rotation check below.
    location->transform().SetRotation(engine::EulerDegreesToQuat({0.0f, 30.0f, 0.0f}));
    EXPECT_EQ(controller->zone(), nullptr) << "nothing happens before the start";
    Frame();

    EXPECT_FLOAT_EQ(controller->Radius(), radius);
    ASSERT_EQ(line->positionCount(), 361);
    // Line points are local to the location, so the 30 degree turn does not change this expected
    // value.
    ExpectNear(line->GetPosition(0), {0.0f, 0.25f, radius});
    EXPECT_FLOAT_EQ(line->startWidth(), 0.1f);

    engine::Object* zone = controller->zone();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->name(), "Zone");
    EXPECT_FALSE(zone->isTemplate());
    EXPECT_EQ(zone->transform().parent(), &location->transform());
    ExpectNear(zone->transform().localPosition(), glm::vec3(0.0f));
    // The radius scales x and y, while z is a fixed 5 whatever the radius.
    ExpectNear(zone->transform().localScale(), {radius, radius, 5.0f});
    const glm::quat expected = zoneTemplate->transform().rotation();
    // A quaternion and its negation describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(zone->transform().rotation(), expected)), 1.0f, 1e-5f)
        << "the marker keeps the template's world turn";
    EXPECT_TRUE(PoolManager::HasPool("Zone"));
    EXPECT_EQ(PoolManager::PooledCount("Zone"), 0u) << "the marker stays out of the pool";
    EXPECT_EQ(log().ErrorCount(), 0u);

    // Further frames must not fetch another marker.
    Frames(3);
    EXPECT_EQ(controller->zone(), zone) << "set up once";
}

INSTANTIATE_TEST_SUITE_P(Radii, MarkerScaleTest, ::testing::Values(10.0f, 3.5f, 0.0f),
                         [](const auto& info) { return rwtest::CaseName("radius", info.param); });

TEST_F(PlayAreaTest, MarkerComesFromThePoolWhenOneIsIdle) {
    // Borrowed far from the centre and returned, so the pool holds one inactive copy with a stale
    // position for the controller to pick up.
    engine::Object* earlier = PoolManager::GetPool(zoneTemplate, glm::vec3(4.0f, 0.0f, 4.0f));
    PoolManager::SetPool(earlier);
    ASSERT_FALSE(earlier->activeSelf());

    LocationController* controller = AddController(6.0f);
    Frame();
    EXPECT_EQ(controller->zone(), earlier);
    EXPECT_TRUE(earlier->activeSelf());
    EXPECT_EQ(earlier->transform().parent(), &location->transform());
    // The old (4, 0, 4) must be replaced; the location itself was never moved from the origin.
    ExpectNear(earlier->transform().position(), glm::vec3(0.0f));
}

// Missing designer data costs only its own half of the set-up.
TEST_F(PlayAreaTest, MissingTemplateLeavesTheRingWithoutAMarker) {
    LocationController* controller = AddController(8.0f);
    controller->SetPrefabZone(nullptr);
    Frame();
    EXPECT_EQ(line->positionCount(), 361);
    EXPECT_EQ(controller->zone(), nullptr);
    // No child means that no empty or half-made marker was attached.
    EXPECT_EQ(location->transform().childCount(), 0u);
    EXPECT_EQ(log().ErrorCount(), 1u);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "no zone template"));
}

TEST_F(PlayAreaTest, MissingLineLeavesTheMarkerWithoutARing) {
    LocationController* controller = AddController(8.0f);
    // The location object still has its line component; just the controller's reference is
    // cleared, so the controller must not look the component up by itself.
    controller->SetLineRenderer(nullptr);
    Frame();
    EXPECT_EQ(line->positionCount(), 2) << "the unused line is left as it was";
    ASSERT_NE(controller->zone(), nullptr);
    ExpectNear(controller->zone()->transform().localScale(), {8.0f, 8.0f, 5.0f});
    EXPECT_EQ(log().ErrorCount(), 1u);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "no line renderer"));
}

TEST_F(PlayAreaTest, DesignerFieldsLoadByName) {
    auto* controller = location->AddComponent<LocationController>();
    // References in the data are numbers: 1 resolves to the line component and 2 to the template
    // object through this table.
    const engine::LocalIds ids{{1, line}, {2, zoneTemplate}};
    engine::FieldReader reader("level.json", "object 'Location'", &ids);
    engine::ReadFields(engine::DataJson::parse(R"({"_radius": 12, "_height": 0.5, "_width": 0.3,
                                                   "_lineRenderer": 1, "_prefabZone": 2})"),
                       *controller, reader);
    EXPECT_EQ(reader.errorCount(), 0);
    EXPECT_FLOAT_EQ(controller->Radius(), 12.0f);
    EXPECT_FLOAT_EQ(controller->height(), 0.5f);
    EXPECT_FLOAT_EQ(controller->width(), 0.3f);
    EXPECT_EQ(controller->lineRenderer(), line);
    EXPECT_EQ(controller->prefabZone(), zoneTemplate);
}

}  // namespace
