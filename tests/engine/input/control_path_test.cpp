/*
 * Checks that control path strings resolve to the right list of ControlRef values, and that key
 * codes survive the trip to a control name and back. Each table row passes one path to
 * ResolveControlPath and compares the whole returned vector, so the number and the order of the
 * controls both count. The key names need no table, as a loop walks the codes up to kKeyCount.
 */
#include <gtest/gtest.h>

#include "engine/input/control_path.h"
#include "engine/input/key_code.h"
#include "tests/support/case_name.h"

namespace {

using engine::ControlKind;
using engine::ControlPart;
using engine::ControlRef;
using engine::KeyCode;

struct PathCase {
    const char* path;
    std::vector<ControlRef> expected;  // empty: not understood
};

class ControlPathTable : public ::testing::TestWithParam<PathCase> {};

TEST_P(ControlPathTable, Resolves) {
    EXPECT_EQ(engine::ResolveControlPath(GetParam().path), GetParam().expected) << GetParam().path;
}

// Puts the key code in the ControlRef's integer field. Rows for other kinds use the same field for
// a button, a stick, a modifier or a touch slot, so touch9 expects 9 there.
ControlRef Key(KeyCode k) {
    return {ControlKind::Key, static_cast<int>(k), ControlPart::Whole};
}

// Letter case does not matter in device or control names, as Touch3 and Alt show. Touch slots end
// at 9, so touch10 is not understood, nor is a slot without a control after it. An axis must suit
// its control: a stick takes "up", a mouse position takes "x" but not "up". A pointer position
// resolves to the mouse first and the touch second.
INSTANTIATE_TEST_SUITE_P(
    Input, ControlPathTable,
    ::testing::Values(
        PathCase{"<Keyboard>/escape", {Key(KeyCode::Escape)}},
        PathCase{"<keyboard>/Escape", {Key(KeyCode::Escape)}},
        PathCase{"<Keyboard>/#(W)", {Key(KeyCode::W)}}, PathCase{"<Keyboard>/w", {Key(KeyCode::W)}},
        PathCase{"<Keyboard>/1", {Key(KeyCode::Alpha1)}},
        PathCase{"<Keyboard>/digit1", {Key(KeyCode::Alpha1)}},
        PathCase{"<Keyboard>/leftArrow", {Key(KeyCode::LeftArrow)}},
        PathCase{"<Keyboard>/anyKey", {{ControlKind::AnyKey, 0, ControlPart::Whole}}},
        PathCase{"<Mouse>/press", {{ControlKind::MouseButton, 0, ControlPart::Whole}}},
        PathCase{"<Mouse>/rightButton", {{ControlKind::MouseButton, 1, ControlPart::Whole}}},
        PathCase{"<Mouse>/position/x", {{ControlKind::MousePosition, 0, ControlPart::X}}},
        PathCase{"<Touchscreen>/primaryTouch/position",
                 {{ControlKind::TouchPosition, 0, ControlPart::Whole}}},
        PathCase{"<Touchscreen>/press", {{ControlKind::TouchPress, 0, ControlPart::Whole}}},
        PathCase{"<Touchscreen>/primaryTouch/delta/y",
                 {{ControlKind::TouchDelta, 0, ControlPart::Y}}},
        PathCase{"<Touchscreen>/touch0/position",
                 {{ControlKind::SlotPosition, 0, ControlPart::Whole}}},
        PathCase{"<Touchscreen>/touch9/delta/x", {{ControlKind::SlotDelta, 9, ControlPart::X}}},
        PathCase{"<Touchscreen>/Touch3/press", {{ControlKind::SlotPress, 3, ControlPart::Whole}}},
        PathCase{"<Touchscreen>/touch10/press", {}}, PathCase{"<Touchscreen>/touch/press", {}},
        PathCase{"<Touchscreen>/touch2", {}}, PathCase{"<Touchscreen>/touch2/press/x", {}},
        PathCase{"<Keyboard>/shift", {{ControlKind::Modifier, 0, ControlPart::Whole}}},
        PathCase{"<Keyboard>/ctrl", {{ControlKind::Modifier, 1, ControlPart::Whole}}},
        PathCase{"<Keyboard>/Alt", {{ControlKind::Modifier, 2, ControlPart::Whole}}},
        PathCase{"<Keyboard>/rightShift", {Key(KeyCode::RightShift)}},
        PathCase{"<Keyboard>/leftCtrl", {Key(KeyCode::LeftControl)}},
        PathCase{"<Keyboard>/rightAlt", {Key(KeyCode::RightAlt)}},
        PathCase{"<Keyboard>/shift/x", {}},
        PathCase{"<Pointer>/position",
                 {{ControlKind::MousePosition, 0, ControlPart::Whole},
                  {ControlKind::TouchPosition, 0, ControlPart::Whole}}},
        PathCase{"<Gamepad>/leftStick", {{ControlKind::Stick, 0, ControlPart::Whole}}},
        PathCase{"<Gamepad>/rightStick/up", {{ControlKind::Stick, 1, ControlPart::Up}}},
        PathCase{"<Gamepad>/buttonSouth", {{ControlKind::GamepadButton, 0, ControlPart::Whole}}},
        PathCase{"<Keyboard>/noSuchKey", {}}, PathCase{"<Joystick>/trigger", {}},
        PathCase{"Keyboard/escape", {}}, PathCase{"<Keyboard>/", {}},
        PathCase{"<Mouse>/position/up", {}}, PathCase{"<Pointer>/rightButton", {}}),
    [](const auto& info) {
        const std::string path = info.param.path;
        // A gtest case name may hold only letters, digits and underscores and must be unique in
        // its suite. The extra words carry what the punctuation would have told, so
        // Keyboard/escape is marked "unbracketed".
        return rwtest::CaseName(path.starts_with("<") ? "" : "unbracketed", path,
                                path.ends_with("/") ? "ends with slash" : "");
    });

TEST(KeyNames, RoundTripThroughControlNames) {
    // Code 0 is left out. The codes from 1 up to kKeyCount must have no gaps, since the first one
    // without a name ends the test.
    for (int k = 1; k < engine::kKeyCount; ++k) {
        const auto key = static_cast<KeyCode>(k);
        const auto name = engine::KeyControlName(key);
        ASSERT_FALSE(name.empty()) << k;
        EXPECT_EQ(engine::KeyFromControlName(name), key) << name;
    }
}

}  // namespace
