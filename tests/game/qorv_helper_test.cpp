// The UI hit test at the input's touch position.
#include <gtest/gtest.h>

#include "game/qorv_helper.h"
#include "tests/game/joystick_fixture.h"

namespace {

class QorvHelperTest : public joysticktest::JoystickTest {};

TEST_F(QorvHelperTest, HitsUiAtTheTouchPosition) {
    StartLevel();
    // Covers y from 1700 to 1920, so the touch at 1800 is inside and the later one at 100 is
    // outside.
    engine::Image* panel = MakePanel(0, 1700, 1080, 220);
    engine::Input::InjectTouchDown({540, 1800});
    Frame();
    EXPECT_TRUE(QorvHelper::IsOverUi(*input));
    EXPECT_EQ(QorvHelper::eventData().position, glm::vec2(540, 1800));
    ASSERT_EQ(QorvHelper::results().size(), 1u);
    EXPECT_EQ(QorvHelper::results()[0].graphic.get(), panel);

    engine::Input::InjectTouchMove({540, 100});
    Frame();
    EXPECT_FALSE(QorvHelper::IsOverUi(*input));
    // A miss must also clear the earlier hit from the shared results.
    EXPECT_TRUE(QorvHelper::results().empty());
}

TEST_F(QorvHelperTest, FalseWithoutEventSystemOrInput) {
    StartLevel();
    // A panel over the whole 1080 by 1920 area, so position cannot explain a false result.
    MakePanel(0, 0, 1080, 1920);
    engine::Input::InjectTouchDown({540, 800});
    Frame();
    ASSERT_TRUE(QorvHelper::IsOverUi(*input));
    events->SetEnabled(false);
    EXPECT_FALSE(QorvHelper::IsOverUi(*input));
    // Switched back on so that disposing the input is the sole cause of the next false.
    events->SetEnabled(true);
    input->Dispose();
    EXPECT_FALSE(QorvHelper::IsOverUi(*input));
    EXPECT_TRUE(QorvHelper::results().empty());
}

}  // namespace
