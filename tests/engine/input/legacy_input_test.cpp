/*
 * Checks the polling interface of Input for keys, mouse, axes and touches, as well as the ordered
 * pointer transitions of a frame. The pattern is to inject events, call Frame and then query:
 * events wait in a queue until the frame begins, and the down and up edges last for that single
 * frame. Touches can also drive the mouse state, which several checks rely on. The last test
 * builds its own world because it needs one that has no input module.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/input/input_test_support.h"

namespace {

using engine::Input;
using engine::KeyCode;

class LegacyInputTest : public rwtest::InputTest {};

TEST_F(LegacyInputTest, KeyDownOnlyInTheFrameOfThePress) {
    Input::InjectKeyDown(KeyCode::Escape);
    // The press is still queued here; it becomes visible with the next Frame.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKeyDown());
    Frame();
    // The edge is gone after one frame, while the held state stays until the key goes up.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::InjectKeyUp(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(LegacyInputTest, TapWithinOneFrameGivesDownAndUpButNotHeld) {
    Input::InjectKeyTap(KeyCode::Space);
    Frame();
    // Press and release arrive in the same frame: both edges are reported, but the held state is
    // what remains at the end, which is up.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(LegacyInputTest, MouseButtonsPositionAndAxes) {
    // Sets a known starting point in a frame of its own, so that the next move has a definite
    // delta of (25, -10).
    Input::InjectMouseMove({100, 100});
    Frame();
    Input::InjectMouseDown();
    Input::InjectMouseMove({125, 90});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    // The axis is a tenth of the movement in this frame: 25 gives 2.5 and -10 gives -1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
    EXPECT_EQ(Input::mousePosition(), glm::vec3(125, 90, 0));
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::InjectMouseUp();
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(LegacyInputTest, KeyAxesAndUnknownAxisNamesWithOneErrorEach) {
    Input::InjectKeyDown(KeyCode::LeftArrow);
    Input::InjectKeyDown(KeyCode::W);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    // An unknown axis reads 0. Asking twice must log one error, or a query made per frame would
    // flood the log.
    EXPECT_FLOAT_EQ(Input::GetAxis("Fire7"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Fire7"), 0.0f);
    EXPECT_EQ(log().Texts(engine::LogLevel::Error).size(), 1u);
}

TEST_F(LegacyInputTest, TouchesListPhasesAndDriveTheLegacyMouse) {
    Input::InjectTouchDown({10, 10});
    Input::InjectTouchDown({50, 50}, 1);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));  // only the primary touch drives the mouse
    EXPECT_EQ(Input::mousePosition(), glm::vec3(10, 10, 0));

    Input::InjectTouchMove({20, 10});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, 0));
    // Finger 1 got no event in this frame, but it is still listed, as Stationary.
    EXPECT_EQ(Input::GetTouch(1).phase, engine::TouchPhase::Stationary);
    // The primary finger moved by 10, which the mouse axis reports as 1.0, the same tenth as for a
    // real mouse.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);

    Input::InjectTouchUp({20, 10});
    Frame();
    // A lifted finger stays in the list for one frame so that Ended can be seen; the count drops
    // to 1 in the frame after.
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    const auto* ts = engine::Touchscreen::current();
    ASSERT_NE(ts, nullptr);
    EXPECT_FALSE(ts->primaryPressed());
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    // The remaining finger does not become primary; a new touch after all lift does.
    EXPECT_FALSE(ts->primaryFinger().has_value());
    EXPECT_THROW(Input::GetTouch(3), std::out_of_range);
}

TEST_F(LegacyInputTest, WithoutTouchSimulationTouchesLeaveTheMouseAlone) {
    Input::SetSimulateMouseWithTouches(false);
    Input::InjectTouchDown({10, 10});
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(0, 0, 0));
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(LegacyInputTest, PointerTransitionsOfTheFrameInOrder) {
    Input::InjectMouseClick({3, 4});
    Input::InjectTap({7, 8}, 2);
    Frame();
    const auto& t = Input::Module()->pointerTransitions();
    // The click and the tap each give a Down and an Up, in the order of injection. Had the frame
    // kept just its final state, these quick presses would be lost.
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].pointerId, engine::kMousePointerId);
    EXPECT_EQ(t[0].kind, engine::PointerTransition::Kind::Down);
    EXPECT_EQ(t[0].position, glm::vec2(3, 4));
    EXPECT_EQ(t[1].kind, engine::PointerTransition::Kind::Up);
    EXPECT_EQ(t[2].pointerId, 2);
    EXPECT_EQ(t[3].position, glm::vec2(7, 8));
    // The position follows the latest pointer, here finger 2 at (7, 8), not the mouse.
    EXPECT_EQ(Input::Module()->pointerPosition(), glm::vec2(7, 8));
    Frame();
    EXPECT_TRUE(Input::Module()->pointerTransitions().empty());
}

TEST(InputWithoutModule, InjectionIsDroppedWithAnErrorLine) {
    auto sink = std::make_shared<engine::CapturingLogSink>();
    // An error is expected, so stderr is muted and the line is caught by the sink instead.
    engine::Log::SetStderrEnabled(false);
    engine::Log::AddSink(sink);
    {
        // The inner scope destroys the world before the errors are counted, so lines logged during
        // its shutdown are counted too.
        engine::World world;
        Input::InjectKeyDown(KeyCode::A);
        world.StepSeconds(1.0 / 60);
        EXPECT_FALSE(Input::GetKey(KeyCode::A));
    }
    EXPECT_EQ(sink->ErrorCount(), 1u);
    // The log is global to the process; sink and stderr are put back so that later tests are not
    // affected.
    engine::Log::RemoveSink(sink);
    engine::Log::SetStderrEnabled(true);
}

}  // namespace
