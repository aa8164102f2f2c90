#include "engine/input/control_path.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/input/devices.h"

namespace engine {
namespace {

// Works byte by byte, and the cast to unsigned char is needed because tolower is undefined for
// negative values. The result is a new string, so it may outlive the view.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The parts are views into `s`, whose text must outlive them. Empty pieces are kept: "a//b" gives
// "a", "" and "b", which lets ResolveControlPath refuse such paths.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t pos = s.find(sep, start);
        // Without a further separator pos is npos, and substr then takes everything to the end.
        parts.push_back(s.substr(start, pos == std::string_view::npos ? pos : pos - start));
        if (pos == std::string_view::npos) break;
        start = pos + 1;
    }
    return parts;
}

// Reads an axis name in any letter case. x and y are accepted for every caller, the four half-axes
// only with vector_control set. On failure `part` keeps its value.
bool ParsePart(std::string_view text, bool vector_control, ControlPart& part) {
    const std::string p = Lower(text);
    if (p == "x")
        part = ControlPart::X;
    else if (p == "y")
        part = ControlPart::Y;
    else if (vector_control && p == "up")
        part = ControlPart::Up;
    else if (vector_control && p == "down")
        part = ControlPart::Down;
    else if (vector_control && p == "left")
        part = ControlPart::Left;
    else if (vector_control && p == "right")
        part = ControlPart::Right;
    else
        return false;
    return true;
}

// A vector control with an optional axis or half-axis part.
bool VectorControl(ControlKind kind, int index, const std::vector<std::string_view>& rest,
                   bool allow_half_axes, std::vector<ControlRef>& out) {
    // Starts as the whole control; a single further segment replaces the part. So "leftStick"
    // keeps Whole, "leftStick/x" becomes X, and anything longer is refused.
    ControlRef ref{kind, index, ControlPart::Whole};
    if (rest.size() > 1) return false;
    if (rest.size() == 1 && !ParsePart(rest[0], allow_half_axes, ref.part)) return false;
    out.push_back(ref);
    return true;
}

bool ResolveKeyboard(const std::vector<std::string_view>& segs, std::vector<ControlRef>& out) {
    if (segs.size() != 1) return false;
    std::string_view name = segs[0];
    const std::string lower = Lower(name);
    if (lower == "anykey") {
        out.push_back({ControlKind::AnyKey, 0, ControlPart::Whole});
        return true;
    }
    static const std::pair<const char*, KeyModifier> kModifiers[] = {
        {"shift", KeyModifier::Shift}, {"ctrl", KeyModifier::Ctrl}, {"alt", KeyModifier::Alt}};
    for (const auto& [modifier, which] : kModifiers) {
        if (lower == modifier) {
            out.push_back({ControlKind::Modifier, static_cast<int>(which), ControlPart::Whole});
            return true;
        }
    }
    std::optional<KeyCode> key;
    if (name.size() == 4 && name.substr(0, 2) == "#(" && name.back() == ')')
        key = KeyFromCharacter(name[2]);
    else
        key = KeyFromControlName(name);
    if (!key) return false;
    out.push_back({ControlKind::Key, static_cast<int>(*key), ControlPart::Whole});
    return true;
}

bool ResolveMouse(const std::vector<std::string_view>& segs, std::vector<ControlRef>& out) {
    if (segs.empty()) return false;
    const std::string c = Lower(segs[0]);
    // The empty check above must come first, since begin() + 1 is invalid on an empty list.
    const std::vector<std::string_view> rest(segs.begin() + 1, segs.end());
    if (c == "position") return VectorControl(ControlKind::MousePosition, 0, rest, false, out);
    if (c == "delta") return VectorControl(ControlKind::MouseDelta, 0, rest, true, out);
    if (c == "scroll") return VectorControl(ControlKind::MouseScroll, 0, rest, true, out);
    // Buttons have no parts, so "leftButton/x" is refused here.
    if (!rest.empty()) return false;
    int button = -1;
    // "press" is a second name for the left button. It lets a pointer path ending in "press"
    // resolve on the mouse as well as on the touchscreen.
    if (c == "leftbutton" || c == "press")
        button = static_cast<int>(MouseButton::Left);
    else if (c == "rightbutton")
        button = static_cast<int>(MouseButton::Right);
    else if (c == "middlebutton")
        button = static_cast<int>(MouseButton::Middle);
    if (button < 0) return false;
    out.push_back({ControlKind::MouseButton, button, ControlPart::Whole});
    return true;
}

// "touch0" .. "touch9": the slot index, or -1.
int TouchSlotIndex(const std::string& segment) {
    if (segment.size() != 6 || segment.compare(0, 5, "touch") != 0) return -1;
    const char digit = segment[5];
    return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

bool ResolveTouch(std::vector<std::string_view> segs, std::vector<ControlRef>& out) {
    int slot = -1;
    if (!segs.empty() && Lower(segs[0]) == "primarytouch") {
        segs.erase(segs.begin());
    } else if (!segs.empty() && (slot = TouchSlotIndex(Lower(segs[0]))) >= 0) {
        segs.erase(segs.begin());
    }
    if (segs.empty()) return false;
    const bool in_slot = slot >= 0;
    const int index = in_slot ? slot : 0;
    const std::string c = Lower(segs[0]);
    const std::vector<std::string_view> rest(segs.begin() + 1, segs.end());
    if (c == "position")
        return VectorControl(in_slot ? ControlKind::SlotPosition : ControlKind::TouchPosition,
                             index, rest, false, out);
    if (c == "delta")
        return VectorControl(in_slot ? ControlKind::SlotDelta : ControlKind::TouchDelta, index,
                             rest, true, out);
    if (c == "press" && rest.empty()) {
        out.push_back({in_slot ? ControlKind::SlotPress : ControlKind::TouchPress, index,
                       ControlPart::Whole});
        return true;
    }
    return false;
}

// Gives two references, mouse first and touch second. Both are resolved into local lists, so a
// name known to one device only, such as "scroll", leaves `out` untouched. Index 0 is valid
// because each resolver adds exactly one reference when it succeeds.
bool ResolvePointer(const std::vector<std::string_view>& segs, std::vector<ControlRef>& out) {
    std::vector<ControlRef> mouse, touch;
    // Only the controls every pointer has (position, delta, press) resolve on both devices.
    if (!ResolveMouse(segs, mouse) || !ResolveTouch(segs, touch)) return false;
    out.push_back(mouse[0]);
    out.push_back(touch[0]);
    return true;
}

bool ResolveGamepad(const std::vector<std::string_view>& segs, std::vector<ControlRef>& out) {
    if (segs.empty()) return false;
    const std::string c = Lower(segs[0]);
    const std::vector<std::string_view> rest(segs.begin() + 1, segs.end());
    if (c == "leftstick")
        return VectorControl(ControlKind::Stick, static_cast<int>(GamepadStick::Left), rest, true,
                             out);
    if (c == "rightstick")
        return VectorControl(ControlKind::Stick, static_cast<int>(GamepadStick::Right), rest, true,
                             out);
    if (c == "dpad") return VectorControl(ControlKind::Dpad, 0, rest, true, out);
    // Only the sticks and the dpad take a part; triggers and buttons must end the path.
    if (!rest.empty()) return false;
    if (c == "lefttrigger" || c == "righttrigger") {
        out.push_back(
            {ControlKind::Trigger,
             static_cast<int>(c == "lefttrigger" ? GamepadTrigger::Left : GamepadTrigger::Right),
             ControlPart::Whole});
        return true;
    }
    // The names must be in lower case, because they are compared with the lowered segment:
    // "buttonSouth" is looked up as "buttonsouth".
    static const std::pair<const char*, GamepadButton> kButtons[] = {
        {"buttonsouth", GamepadButton::South},
        {"buttoneast", GamepadButton::East},
        {"buttonwest", GamepadButton::West},
        {"buttonnorth", GamepadButton::North},
        {"leftshoulder", GamepadButton::LeftShoulder},
        {"rightshoulder", GamepadButton::RightShoulder},
        {"start", GamepadButton::Start},
        {"select", GamepadButton::Select},
        {"leftstickpress", GamepadButton::LeftStickPress},
        {"rightstickpress", GamepadButton::RightStickPress},
    };
    for (const auto& [name, button] : kButtons) {
        if (c == name) {
            out.push_back(
                {ControlKind::GamepadButton, static_cast<int>(button), ControlPart::Whole});
            return true;
        }
    }
    return false;
}

// Keeps one side of a signed axis: 0.4 stays 0.4 and -0.4 becomes 0. ReadControl negates the axis
// first to get the opposite side.
float HalfAxis(float v) {
    return v > 0.0f ? v : 0.0f;
}

}  // namespace

DeviceKind ControlRef::device() const {
    switch (kind) {
        case ControlKind::Key:
        case ControlKind::AnyKey:
        case ControlKind::Modifier: return DeviceKind::Keyboard;
        case ControlKind::MousePosition:
        case ControlKind::MouseDelta:
        case ControlKind::MouseScroll:
        case ControlKind::MouseButton: return DeviceKind::Mouse;
        case ControlKind::TouchPosition:
        case ControlKind::TouchDelta:
        case ControlKind::TouchPress:
        case ControlKind::SlotPosition:
        case ControlKind::SlotDelta:
        case ControlKind::SlotPress: return DeviceKind::Touchscreen;
        default: return DeviceKind::Gamepad;
    }
}

bool ControlRef::IsVector() const {
    if (part != ControlPart::Whole) return false;
    switch (kind) {
        case ControlKind::MousePosition:
        case ControlKind::MouseDelta:
        case ControlKind::MouseScroll:
        case ControlKind::TouchPosition:
        case ControlKind::TouchDelta:
        case ControlKind::SlotPosition:
        case ControlKind::SlotDelta:
        case ControlKind::Stick:
        case ControlKind::Dpad: return true;
        default: return false;
    }
}

std::string_view DeviceLayoutName(DeviceKind device) {
    switch (device) {
        case DeviceKind::Keyboard: return "Keyboard";
        case DeviceKind::Mouse: return "Mouse";
        case DeviceKind::Touchscreen: return "Touchscreen";
        case DeviceKind::Gamepad: return "Gamepad";
    }
    return "";
}

// Gives the text between the brackets as a view into `path`, or an empty view unless '<' is the
// very first character and a '>' follows. "<>" gives an empty view too, which ResolveControlPath
// treats as no layout.
std::string_view PathLayout(std::string_view path) {
    size_t open = path.find('<');
    size_t close = path.find('>');
    if (open != 0 || close == std::string_view::npos) return {};
    return path.substr(1, close - 1);
}

std::vector<ControlRef> ResolveControlPath(std::string_view path) {
    while (!path.empty() && std::isspace(static_cast<unsigned char>(path.front())))
        path.remove_prefix(1);
    while (!path.empty() && std::isspace(static_cast<unsigned char>(path.back())))
        path.remove_suffix(1);
    std::vector<ControlRef> out;
    const std::string_view layout = PathLayout(path);
    if (layout.empty()) return out;
    // The 2 stands for the brackets: for "<Mouse>/press" the layout has 5 characters, so 7 are
    // skipped and "/press" is left. The next check wants the slash and at least one character
    // after it.
    std::string_view rest = path.substr(layout.size() + 2);
    if (rest.size() < 2 || rest.front() != '/') return out;
    const std::vector<std::string_view> segs = Split(rest.substr(1), '/');
    // Refuses doubled and trailing slashes, so the resolvers never see an empty segment.
    if (std::any_of(segs.begin(), segs.end(), [](std::string_view s) { return s.empty(); }))
        return out;
    const std::string l = Lower(layout);
    bool ok = false;
    if (l == "keyboard")
        ok = ResolveKeyboard(segs, out);
    else if (l == "mouse")
        ok = ResolveMouse(segs, out);
    else if (l == "touchscreen")
        ok = ResolveTouch(segs, out);
    else if (l == "pointer")
        ok = ResolvePointer(segs, out);
    else if (l == "gamepad")
        ok = ResolveGamepad(segs, out);
    // Callers get either the complete result or an empty list; an unknown layout ends here as
    // well.
    if (!ok) out.clear();
    return out;
}

glm::vec2 ReadControl(const ControlRef& control, const Keyboard& keyboard, const Mouse& mouse,
                      const Touchscreen& touchscreen, const Gamepad& gamepad) {
    glm::vec2 v(0.0f);
    switch (control.kind) {
        case ControlKind::Key:
            v.x = keyboard.IsPressed(static_cast<KeyCode>(control.index)) ? 1.0f : 0.0f;
            break;
        case ControlKind::AnyKey: v.x = keyboard.AnyKeyPressed() ? 1.0f : 0.0f; break;
        case ControlKind::MousePosition: v = mouse.position(); break;
        case ControlKind::MouseDelta: v = mouse.delta(); break;
        case ControlKind::MouseScroll: v = mouse.scroll(); break;
        case ControlKind::MouseButton:
            v.x = mouse.button(static_cast<MouseButton>(control.index)).pressed ? 1.0f : 0.0f;
            break;
        case ControlKind::TouchPosition: v = touchscreen.primaryPosition(); break;
        case ControlKind::TouchDelta: v = touchscreen.primaryDelta(); break;
        case ControlKind::TouchPress: v.x = touchscreen.primaryPressed() ? 1.0f : 0.0f; break;
        case ControlKind::SlotPosition: v = touchscreen.slot(control.index).position; break;
        case ControlKind::SlotDelta: v = touchscreen.slot(control.index).delta; break;
        case ControlKind::SlotPress:
            v.x = touchscreen.slot(control.index).press.pressed ? 1.0f : 0.0f;
            break;
        case ControlKind::Modifier: {
            static constexpr KeyCode kPairs[3][2] = {{KeyCode::LeftShift, KeyCode::RightShift},
                                                     {KeyCode::LeftControl, KeyCode::RightControl},
                                                     {KeyCode::LeftAlt, KeyCode::RightAlt}};
            const auto& pair = kPairs[std::clamp(control.index, 0, 2)];
            v.x = keyboard.IsPressed(pair[0]) || keyboard.IsPressed(pair[1]) ? 1.0f : 0.0f;
            break;
        }
        case ControlKind::Stick: v = gamepad.stick(static_cast<GamepadStick>(control.index)); break;
        case ControlKind::Dpad: v = gamepad.dpad(); break;
        case ControlKind::Trigger:
            v.x = gamepad.trigger(static_cast<GamepadTrigger>(control.index));
            break;
        case ControlKind::GamepadButton:
            v.x = gamepad.button(static_cast<GamepadButton>(control.index)).pressed ? 1.0f : 0.0f;
            break;
    }
    switch (control.part) {
        case ControlPart::Whole: return v;
        case ControlPart::X: return {v.x, 0.0f};
        case ControlPart::Y: return {v.y, 0.0f};
        case ControlPart::Up: return {HalfAxis(v.y), 0.0f};
        case ControlPart::Down: return {HalfAxis(-v.y), 0.0f};
        case ControlPart::Left: return {HalfAxis(-v.x), 0.0f};
        case ControlPart::Right: return {HalfAxis(v.x), 0.0f};
    }
    return v;
}

// Puts vectors and single values on one scale without a sign: a whole stick at (0.6, 0.8) gives 1,
// and an axis at -0.5 gives 0.5.
float Magnitude(const ControlRef& control, const glm::vec2& value) {
    return control.IsVector() ? glm::length(value) : std::fabs(value.x);
}

}  // namespace engine
