/*
 * Translates between key codes, control names and typed characters without keeping any state.
 * Letters and digits are computed from their distance to the first enumerator of their run, while
 * the remaining keys go through one name table that is searched from the top. Both directions use
 * that table, so its order decides which name a key reports, and the lookup by name hands single
 * letters and digits on to the lookup by character.
 */
#include "engine/input/key_code.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {
namespace {

struct KeyName {
    KeyCode key;
    std::string_view name;
};

// Keys other than letters and digits. Canonical names first; aliases after.
constexpr KeyName kKeyNames[] = {
    {KeyCode::Escape, "escape"},
    {KeyCode::Space, "space"},
    {KeyCode::Return, "enter"},
    {KeyCode::Tab, "tab"},
    {KeyCode::Backspace, "backspace"},
    {KeyCode::Delete, "delete"},
    {KeyCode::Insert, "insert"},
    {KeyCode::Home, "home"},
    {KeyCode::End, "end"},
    {KeyCode::PageUp, "pageUp"},
    {KeyCode::PageDown, "pageDown"},
    {KeyCode::UpArrow, "upArrow"},
    {KeyCode::DownArrow, "downArrow"},
    {KeyCode::LeftArrow, "leftArrow"},
    {KeyCode::RightArrow, "rightArrow"},
    {KeyCode::LeftShift, "leftShift"},
    {KeyCode::RightShift, "rightShift"},
    {KeyCode::LeftControl, "leftCtrl"},
    {KeyCode::RightControl, "rightCtrl"},
    {KeyCode::LeftAlt, "leftAlt"},
    {KeyCode::RightAlt, "rightAlt"},
    {KeyCode::F1, "f1"},
    {KeyCode::F2, "f2"},
    {KeyCode::F3, "f3"},
    {KeyCode::F4, "f4"},
    {KeyCode::F5, "f5"},
    {KeyCode::F6, "f6"},
    {KeyCode::F7, "f7"},
    {KeyCode::F8, "f8"},
    {KeyCode::F9, "f9"},
    {KeyCode::F10, "f10"},
    {KeyCode::F11, "f11"},
    {KeyCode::F12, "f12"},
    {KeyCode::Minus, "minus"},
    {KeyCode::Equals, "equals"},
    {KeyCode::Comma, "comma"},
    {KeyCode::Period, "period"},
    {KeyCode::Slash, "slash"},
    {KeyCode::Backslash, "backslash"},
    {KeyCode::Semicolon, "semicolon"},
    {KeyCode::Quote, "quote"},
    {KeyCode::LeftBracket, "leftBracket"},
    {KeyCode::RightBracket, "rightBracket"},
    {KeyCode::BackQuote, "backquote"},
    // Aliases.
    {KeyCode::Return, "return"},
    {KeyCode::LeftControl, "leftControl"},
    {KeyCode::RightControl, "rightControl"},
};

// Names are returned as one-character views into these strings, so they stay valid for the whole
// run. The order must match the A to Z and Alpha0 to Alpha9 runs of KeyCode.
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kDigits = "0123456789";

// The size test comes first because std::equal takes its length from a alone. The casts matter
// because std::tolower is undefined for negative char values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Relies on the enumerators after first being consecutive and does no range check; the callers
// pass 0 to 25 for letters and 0 to 9 for digits.
KeyCode Offset(KeyCode first, int n) {
    return static_cast<KeyCode>(static_cast<int>(first) + n);
}

}  // namespace

// KeyCode::W is 23 and A is 1, so the letter index is 22 and the result is "w".
std::string_view KeyControlName(KeyCode key) {
    const int k = static_cast<int>(key);
    const int letter = k - static_cast<int>(KeyCode::A);
    if (letter >= 0 && letter < 26) return kLetters.substr(static_cast<size_t>(letter), 1);
    const int digit = k - static_cast<int>(KeyCode::Alpha0);
    if (digit >= 0 && digit < 10) return kDigits.substr(static_cast<size_t>(digit), 1);
    // The first row for a key wins, so Return gives "enter" and not its alias "return".
    for (const auto& n : kKeyNames)
        if (n.key == key) return n.name;
    // None, Count and values outside the enumeration end here with an empty view.
    return {};
}

// A lone sign such as "-" yields nullopt, since the table holds the word "minus" instead.
std::optional<KeyCode> KeyFromControlName(std::string_view name) {
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return KeyFromCharacter(name[0]);
    // "digit1" is another name of "1".
    if (name.size() == 6 && EqualsIgnoreCase(name.substr(0, 5), "digit") &&
        std::isdigit(static_cast<unsigned char>(name[5])))
        return KeyFromCharacter(name[5]);
    for (const auto& n : kKeyNames)
        if (EqualsIgnoreCase(n.name, name)) return n.key;
    return std::nullopt;
}

// 'W' is lowered to 'w', whose distance 22 from 'a' leads to KeyCode::W.
std::optional<KeyCode> KeyFromCharacter(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) return Offset(KeyCode::A, std::tolower(u) - 'a');
    if (std::isdigit(u)) return Offset(KeyCode::Alpha0, u - '0');
    // Signs are matched exactly, so shifted ones such as '_' or '+' give nullopt.
    switch (c) {
        case ' ': return KeyCode::Space;
        case '-': return KeyCode::Minus;
        case '=': return KeyCode::Equals;
        case ',': return KeyCode::Comma;
        case '.': return KeyCode::Period;
        case '/': return KeyCode::Slash;
        case '\\': return KeyCode::Backslash;
        case ';': return KeyCode::Semicolon;
        case '\'': return KeyCode::Quote;
        case '[': return KeyCode::LeftBracket;
        case ']': return KeyCode::RightBracket;
        case '`': return KeyCode::BackQuote;
        default: return std::nullopt;
    }
}

}  // namespace engine
