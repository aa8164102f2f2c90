// Window events reach the game as a phone's would: the left mouse button is a finger, touches
// are fingers of their own, keys go by position with Escape as the back key, and nothing is
// counted twice or left held when the window loses focus.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/display/input_bridge.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "tests/support/case_name.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::InputBridge;
using engine::PointerTransition;

// A 540 x 960 window over a 1080 x 1920 screen.
constexpr engine::PointerMapping kMapping{540, 960, 1080, 1920};

// Feeds hand-made SDL events to the bridge and reads back what the engine's input module holds.
// Events are queued by the helpers first; Frame() must then run before the results are read.
class Bridge : public rwtest::EngineTest {
protected:
    void SetUp() override { BootEmptyScenes({"Main"}); }
    // Returns the outcome for tests about focus and quitting; the helpers below ignore it.
    InputBridge::Outcome Send(const SDL_Event& e) { return bridge.Handle(e, kMapping); }
    // SDL_Event is a union, so motion and button events must fill their own member: the fields do
    // not share one layout. A which of SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a
    // touch.
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        Send(e);
    }
    // SDL gives finger positions as fractions of the window from its top left, not in pixels. A
    // device of SDL_MOUSE_TOUCHID marks a touch made from the mouse.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Send(e);
    }
    // Fills in the scancode and leaves the layout-dependent key symbol zero, so the tests depend
    // on position alone.
    void Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        Send(e);
    }
    const engine::InputModule& input() { return *engine::Input::Module(); }
    // Holds the changes of the latest frame, not a history: a press and a later lift each appear
    // alone after their own Frame().
    const std::vector<PointerTransition>& transitions() { return input().pointerTransitions(); }

    // Remembers presses between events, so it lives as long as the test, and each test starts with
    // a new one.
    InputBridge bridge;
};

TEST_F(Bridge, TheLeftButtonPressesDragsAndLiftsAFinger) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 900);
    Frame();
    ASSERT_EQ(transitions().size(), 1u);
    EXPECT_EQ(transitions()[0].kind, PointerTransition::Kind::Down);
    EXPECT_EQ(transitions()[0].pointerId, engine::kMouseFinger);
    // The window is half the screen's size and counts y downwards: x is 100 * 2 = 200 and y is
    // (960 - 900) * 2 = 120.
    EXPECT_EQ(transitions()[0].position, glm::vec2(200, 120));  // y flipped and scaled
    EXPECT_TRUE(input().touchscreen().primaryPressed());
    Mouse(SDL_MOUSEMOTION, 150, 800);
    Frame();
    EXPECT_EQ(input().touchscreen().primaryPosition(), glm::vec2(300, 320));
    // The drag goes from (200, 120) to (300, 320). Moving up the window, 900 to 800, gives a
    // positive y.
    EXPECT_EQ(input().touchscreen().primaryDelta(), glm::vec2(100, 200));
    Mouse(SDL_MOUSEBUTTONUP, 150, 800);
    Frame();
    ASSERT_EQ(transitions().size(), 1u);
    EXPECT_EQ(transitions()[0].kind, PointerTransition::Kind::Up);
    EXPECT_FALSE(input().touchscreen().primaryPressed());
}

// SDL can report one physical action as both mouse and touch; passing on the made-up twin would
// count it twice. Motion with no button held has no finger to move.
TEST_F(Bridge, OtherButtonsHoveringAndMadeUpMouseEventsAreNotPassedOn) {
    Mouse(SDL_MOUSEMOTION, 10, 10);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
    Frame();
    EXPECT_TRUE(transitions().empty());
    EXPECT_TRUE(input().touchscreen().touches().empty());
}

TEST_F(Bridge, TouchesAreFingersOfTheirOwnAtTheirWindowPosition) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f);
    Finger(SDL_FINGERDOWN, 78, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(transitions().size(), 3u);
    EXPECT_EQ(transitions()[1].pointerId, engine::kMouseFinger + 1);
    // 0.25 * 1080 = 270, and with y flipped (1 - 0.75) * 1920 = 480.
    EXPECT_EQ(transitions()[1].position, glm::vec2(270, 480));
    EXPECT_EQ(transitions()[2].pointerId, engine::kMouseFinger + 2);
    Finger(SDL_FINGERUP, 77, 0.25f, 0.75f);
    // The id is free as soon as the lift is handled, even within the same frame. Finger 78 still
    // holds the second touch id, so 79 gets the first.
    Finger(SDL_FINGERDOWN, 79, 0.1f, 0.1f);  // takes the freed id
    Frame();
    ASSERT_EQ(transitions().size(), 2u);
    EXPECT_EQ(transitions()[1].kind, PointerTransition::Kind::Down);
    EXPECT_EQ(transitions()[1].pointerId, engine::kMouseFinger + 1);
}

TEST_F(Bridge, EscapeIsTheBackKeyAndRepeatsAreIgnored) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, true);
    Frame();
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
    Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    // The release shows as GetKeyUp after this frame, and the key already counts as no longer
    // held.
    Frame();
    EXPECT_TRUE(engine::Input::GetKeyUp(engine::KeyCode::Escape));
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::Escape));
}

struct KeyCase {
    const char* name;
    int scancode;
    engine::KeyCode key;
};

// The mapping is a free function, so these cases need no engine and skip the Bridge fixture.
class ScancodeKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ScancodeKeys, MapToTheKeyInTheSamePlace) {
    EXPECT_EQ(engine::KeyFromScancode(GetParam().scancode), GetParam().key);
}

// SDL numbers the digit row 1 to 9 and then 0, so Zero has a row of its own: a mapping that counts
// on from One would not necessarily reach it.
INSTANTIATE_TEST_SUITE_P(
    Keys, ScancodeKeys,
    ::testing::Values(KeyCase{"W", SDL_SCANCODE_W, engine::KeyCode::W},
                      KeyCase{"Z", SDL_SCANCODE_Z, engine::KeyCode::Z},
                      KeyCase{"One", SDL_SCANCODE_1, engine::KeyCode::Alpha1},
                      KeyCase{"Nine", SDL_SCANCODE_9, engine::KeyCode::Alpha9},
                      KeyCase{"Zero", SDL_SCANCODE_0, engine::KeyCode::Alpha0},
                      KeyCase{"F12", SDL_SCANCODE_F12, engine::KeyCode::F12},
                      KeyCase{"LeftArrow", SDL_SCANCODE_LEFT, engine::KeyCode::LeftArrow},
                      KeyCase{"RightAlt", SDL_SCANCODE_RALT, engine::KeyCode::RightAlt},
                      KeyCase{"Grave", SDL_SCANCODE_GRAVE, engine::KeyCode::BackQuote}),
    [](const auto& info) { return rwtest::CaseName(info.param.name); });

// An empty optional lets the caller tell an unmapped key from a real one.
TEST(ScancodeKeysUnknown, AKeyTheEngineDoesNotKnowIsNone) {
    EXPECT_FALSE(engine::KeyFromScancode(SDL_SCANCODE_CAPSLOCK).has_value());
}

// A release may go to another window once focus is gone, so held input is ended here instead of
// waiting for it.
TEST_F(Bridge, LosingFocusLetsGoOfEverythingHeld) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    Key(SDL_KEYDOWN, SDL_SCANCODE_W);
    Frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_EQ(Send(focus), InputBridge::Outcome::FocusLost);
    Frame();
    ASSERT_EQ(transitions().size(), 2u);
    // Cancel rather than Up, so the game can tell an interrupted touch from a finished one.
    EXPECT_EQ(transitions()[0].kind, PointerTransition::Kind::Cancel);
    EXPECT_EQ(transitions()[1].kind, PointerTransition::Kind::Cancel);
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::W));
    // The button's own release, arriving later, is not a second lift.
    Mouse(SDL_MOUSEBUTTONUP, 10, 10);
    Frame();
    EXPECT_TRUE(transitions().empty());
}

// SDL can announce closing as SDL_QUIT or as a window event whose subtype is close; both must give
// the same outcome.
TEST_F(Bridge, ClosingTheWindowIsQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(Send(quit), InputBridge::Outcome::Quit);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_EQ(Send(close), InputBridge::Outcome::Quit);
}

}  // namespace
