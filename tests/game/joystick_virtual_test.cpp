// The floating joystick driven by injected touches and mouse events.
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/component_types.h"
#include "game/joystick_virtual.h"
#include "tests/game/joystick_fixture.h"

namespace {

using engine::Input;
using joysticktest::JoystickVirtual;

constexpr glm::vec2 kCentre = joysticktest::JoystickTest::kRingCentre;

// Both events land in one list as text, so a test can assert their order as well as their count.
// The handlers capture this and write to a member, so they are only valid while the fixture lives.
class JoystickVirtualTest : public joysticktest::JoystickTest {
protected:
    // The base SetUp has to run first because it creates the ring these handlers attach to. They
    // are attached before any StartLevel call, so the "untouched" that Init raises is recorded too
    // and stands first in the list.
    void SetUp() override {
        JoystickTest::SetUp();
        ring->Touched += [this](glm::vec3 d) { events_seen.push_back("touched " + Text(d)); };
        ring->UnTouched += [this](glm::vec3 d) { events_seen.push_back("untouched " + Text(d)); };
    }
    // The int casts cut fractions towards zero, so a direction of (0, 0, 0.5) would also read
    // "0,0,0". The text tells the two events apart and shows whole components, while fractional
    // directions are checked through Direction().
    static std::string Text(glm::vec3 v) {
        return std::to_string(int(v.x)) + "," + std::to_string(int(v.y)) + "," +
               std::to_string(int(v.z));
    }
    // Idle means all four together: no touch, a zero direction, and both the ring and the stick
    // image switched off. The images are disabled as components, so the objects themselves can
    // stay active.
    void ExpectIdle() {
        EXPECT_FALSE(ring->IsTouch());
        EXPECT_EQ(ring->Direction(), glm::vec3(0.0f));
        EXPECT_FALSE(RingImage()->enabled());
        EXPECT_FALSE(StickImage()->enabled());
    }
    std::vector<std::string> events_seen;
};

TEST_F(JoystickVirtualTest, InitLeavesItIdle) {
    StartLevel();
    ExpectIdle();
    EXPECT_THAT(events_seen, ::testing::ElementsAre("untouched 0,0,0"));
    Frame();
    ExpectIdle();
    EXPECT_EQ(log().ErrorCount(), 0u);
}

// The ring jumps from its laid-out place to the press point, so the press itself gives no
// direction. Moving 50 px up against the limit of 100 px then gives 50 / 100 = 0.5 on z: screen y
// steers world z.
TEST_F(JoystickVirtualTest, PressShowsTheRingUnderTheFingerAndReleaseHidesIt) {
    StartLevel();
    Input::InjectTouchDown({700, 900});
    Frame();
    EXPECT_TRUE(ring->IsTouch());
    EXPECT_TRUE(RingImage()->enabled());
    EXPECT_TRUE(StickImage()->enabled());
    EXPECT_EQ(ring->transform().position(), glm::vec3(700, 900, 0));
    EXPECT_EQ(Stick().transform().position(), glm::vec3(700, 900, 0));
    EXPECT_EQ(ring->Direction(), glm::vec3(0.0f));
    EXPECT_EQ(events_seen.back(), "touched 0,0,0");

    Input::InjectTouchMove({700, 950});
    Frame();
    EXPECT_NEAR(ring->Direction().z, 0.5f, 1e-5f);

    Input::InjectTouchUp({700, 950});
    Frame();
    ExpectIdle();
    EXPECT_EQ(events_seen.back(), "untouched 0,0,0");
}

struct Drag {
    const char* name;
    glm::vec2 finger;  // relative to where the touch began
    glm::vec3 direction;
};

class JoystickDrag : public JoystickVirtualTest,
                     public ::testing::WithParamInterface<std::tuple<Drag, bool>> {};

// Runs every drag once with a touch and once with the mouse, expecting the same direction from
// both. Screen x goes to world x, screen y to world z, and y stays exactly 0.
TEST_P(JoystickDrag, GivesTheDirectionOnTheGroundPlane) {
    const auto& [drag, mouse] = GetParam();
    StartLevel();
    const glm::vec2 start{500, 800};
    if (mouse) {
        Input::InjectMouseMove(start);
        Input::InjectMouseDown();
    } else {
        Input::InjectTouchDown(start);
    }
    // The press gets a frame of its own so that the drag is measured from the start point, where
    // the ring now sits.
    Frame();
    ASSERT_TRUE(ring->IsTouch());
    if (mouse)
        Input::InjectMouseMove(start + drag.finger);
    else
        Input::InjectTouchMove(start + drag.finger);
    Frame();
    const glm::vec3 d = ring->Direction();
    EXPECT_NEAR(d.x, drag.direction.x, 1e-5f);
    EXPECT_EQ(d.y, 0.0f);
    EXPECT_NEAR(d.z, drag.direction.z, 1e-5f);
    EXPECT_LE(glm::length(d), 1.0f + 1e-5f);
}

// Offsets inside the limit are divided by 100, so (-30, -40) gives (-0.3, -0.4). Longer ones are
// first cut to 100 px with their angle kept: (300, 400) has length 500, becomes (60, 80) and gives
// (0.6, 0.8). Combine pairs the five drags with both devices, which makes ten tests.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickDrag,
    ::testing::Combine(::testing::Values(Drag{"Up3xLimit", {0, 300}, {0, 0, 1}},
                                         Drag{"RightHalfLimit", {50, 0}, {0.5f, 0, 0}},
                                         Drag{"DownLeftInside", {-30, -40}, {-0.3f, 0, -0.4f}},
                                         Drag{"DiagonalBeyond", {300, 400}, {0.6f, 0, 0.8f}},
                                         Drag{"Still", {0, 0}, {0, 0, 0}}),
                       ::testing::Bool()),
    [](const auto& info) {
        // The device suffix keeps the names unique, as gtest requires: "StillTouch" and
        // "StillMouse" come from the same drag.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "Mouse" : "Touch");
    });

// The picture moves a share of the remaining way each frame: 0 + 0.5 * 60 = 30, then 30 + 0.5 * 30
// = 45. The direction takes the full offset at once, 60 / 100 = 0.6, so steering doesn't wait for
// the picture.
TEST_F(JoystickVirtualTest, StickPictureLagsBehindTheDirection) {
    StartLevel();
    Input::InjectTouchDown(kCentre);
    Frame();
    Input::InjectTouchMove(kCentre + glm::vec2(60, 0));
    Frame(0.025);  // factor 0.025 * 20 = 0.5
    EXPECT_NEAR(StickAnchored().x, 30.0f, 1e-3f);
    EXPECT_NEAR(ring->Direction().x, 0.6f, 1e-5f);
    Frame(0.025);
    EXPECT_NEAR(StickAnchored().x, 45.0f, 1e-3f);
    // Unclamped, 1.0 * 20 would be a factor of 20 and throw the stick far past its target.
    Frame(1.0);  // the factor is clamped to 1
    EXPECT_NEAR(StickAnchored().x, 60.0f, 1e-3f);
    Input::InjectTouchMove(kCentre + glm::vec2(0, -500));
    Frame(1.0);
    EXPECT_NEAR(StickAnchored().y, -100.0f, 1e-3f);  // held to the limit
    EXPECT_NEAR(StickAnchored().x, 0.0f, 1e-3f);
}

// A tap shorter than a frame must still raise both events in order. The first "untouched" in the
// list comes from Init.
TEST_F(JoystickVirtualTest, PressAndReleaseInOneFrameEndIdle) {
    StartLevel();
    Input::InjectTap({600, 700});
    Frame();
    ExpectIdle();
    EXPECT_THAT(events_seen,
                ::testing::ElementsAre("untouched 0,0,0", "touched 0,0,0", "untouched 0,0,0"));
}

TEST_F(JoystickVirtualTest, PressOverUiLeavesItIdleAndSkipsTheRestOfTheFrame) {
    StartLevel();
    // The strip spans y 1700 to 1920 over the full width, so the presses at (540, 1800) land on
    // it.
    MakePanel(0, 1700, 1080, 220);  // a HUD strip at the top of the screen
    for (bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "mouse" : "touch");
        // Drops the "untouched" left by Init or by the previous pass, so each device is judged on
        // its own events.
        events_seen.clear();
        if (mouse) {
            Input::InjectMouseMove({540, 1800});
            Input::InjectMouseDown();
        } else {
            Input::InjectTouchDown({540, 1800});
        }
        Frame();
        ExpectIdle();
        if (mouse)
            Input::InjectMouseUp();
        else
            Input::InjectTouchUp({540, 1800});
        Frame();
        ExpectIdle();
        // The release only ended an idle joystick again.
        EXPECT_THAT(events_seen, ::testing::ElementsAre("untouched 0,0,0"));
    }
    // Here press and release share a frame. The press over the panel ends that frame's handling,
    // so not even the "untouched" seen in the loop above is raised.
    events_seen.clear();
    Input::InjectTap({540, 1800});
    Frame();
    EXPECT_TRUE(events_seen.empty()) << "the release of that frame was processed";
}

// The drag of 200 px is held to the limit, which gives exactly 1 on z. After EndInput the finger
// is still down and moving, and that alone must not bring the ring back.
TEST_F(JoystickVirtualTest, EndInputHidesItWhileTheFingerIsStillDown) {
    StartLevel();
    Input::InjectTouchDown({400, 400});
    Frame();
    Input::InjectTouchMove({400, 600});
    Frame();
    ASSERT_EQ(ring->Direction(), glm::vec3(0, 0, 1));
    ring->EndInput();
    ExpectIdle();
    Input::InjectTouchMove({400, 700});
    Frame();
    ExpectIdle();
}

TEST_F(JoystickVirtualTest, DisabledInputTakesNoPressesAndEndsATouch) {
    StartLevel();
    input->Disable();
    Input::InjectTouchDown({400, 400});
    Frame();
    ExpectIdle();
    // Lifting the finger while the input is still disabled clears the ignored touch, so the press
    // after Enable is a fresh one.
    Input::InjectTouchUp({400, 400});
    Frame();

    input->Enable();
    Input::InjectTouchDown({400, 400});
    Frame();
    ASSERT_TRUE(ring->IsTouch());
    Input::InjectTouchMove({400, 500});
    input->Disable();  // would otherwise read the position as zero and steer to the corner
    Frame();
    ExpectIdle();
}

// Covers both ends of the input's life: frames that run before Init, and frames after the owner
// has destroyed the input in the middle of a touch. Neither may log an error, and the second must
// end the touch and hide the ring.
TEST_F(JoystickVirtualTest, DisposedOrMissingInputIsHarmless) {
    Input::InjectTouchDown({400, 400});
    Frame();  // no Init yet
    EXPECT_FALSE(ring->IsTouch());
    EXPECT_EQ(ring->Direction(), glm::vec3(0.0f));
    Input::InjectTouchUp({400, 400});
    Frame();

    StartLevel();
    Input::InjectTouchDown({400, 400});
    Frame();
    ASSERT_TRUE(ring->IsTouch());
    input.reset();  // the level's input is gone
    Frame();
    ExpectIdle();
    EXPECT_EQ(log().ErrorCount(), 0u);
}

// With a limit of 0 the offset has nothing to be divided by. The touch is still accepted, but a 50
// px drag leaves the direction at zero instead of producing an infinite or undefined value.
TEST_F(JoystickVirtualTest, NonPositiveLimitIsReportedAndGivesNoDirection) {
    ring->SetLimitOffsetStickImage(0);
    StartLevel();
    EXPECT_EQ(log().ErrorCount(), 1u);
    EXPECT_THAT(log().Texts(engine::LogLevel::Error)[0],
                ::testing::HasSubstr("_limitOffsetStickImage must be positive"));
    Input::InjectTouchDown({400, 400});
    Frame();
    Input::InjectTouchMove({450, 400});
    Frame();
    EXPECT_TRUE(ring->IsTouch());
    EXPECT_EQ(ring->Direction(), glm::vec3(0.0f));
}

TEST_F(JoystickVirtualTest, MissingStickIsReportedAndTheRingStillWorks) {
    // Takes the fixture's ring out of play, so that only the bare one, which has no child, reacts
    // to the touch.
    ring->gameObject().SetActive(false);
    engine::Object* bare = engine::CreateUiObject("BareRing", &canvas->transform());
    bare->AddComponent<engine::Image>();
    auto* joystick = bare->AddComponent<JoystickVirtual>();
    StartLevel();
    joystick->Init(*input);
    EXPECT_EQ(log().ErrorCount(), 1u);
    EXPECT_THAT(log().Texts(engine::LogLevel::Error)[0],
                ::testing::HasSubstr("missing the stick (the first child)"));
    Input::InjectTouchDown({400, 400});
    Frame();
    Input::InjectTouchMove({400, 300});
    Frame();
    EXPECT_TRUE(bare->GetComponent<engine::Image>()->enabled());
    // The bare ring keeps its default limit. A drag of 100 px straight down gives -1 as long as
    // that limit is no more than 100 px.
    EXPECT_NEAR(joystick->Direction().z, -1.0f, 1e-5f);
}

// The short name and the full type name must lead to the same entry, so data may use either. Both
// numbers differ from the fixture's 100 and 20, and 15.5 is exact in a float, so plain equality
// works.
TEST_F(JoystickVirtualTest, DesignerDataSetsLimitAndSpeed) {
    Qorv_Rillwright::Scripts::Core::JoystickVirtual::RegisterJoystickTypes();
    auto entry = engine::ComponentTypes::Find("JoystickVirtual");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry, engine::ComponentTypes::Find(JoystickVirtual::kTypeName));
    auto component = entry->create();
    engine::FieldReader reader("scenes/Level.json", "object 'JoystickRing'");
    entry->read_fields(
        *component,
        engine::DataJson::parse(R"({"_limitOffsetStickImage": 120, "_speedStickImage": 15.5})"),
        reader);
    EXPECT_EQ(reader.errorCount(), 0);
    auto& joystick = static_cast<JoystickVirtual&>(*component);
    EXPECT_EQ(joystick.limitOffsetStickImage(), 120);
    EXPECT_EQ(joystick.speedStickImage(), 15.5f);
}

}  // namespace
