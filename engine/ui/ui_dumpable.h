#pragma once
// UI components describe themselves for UiDump (engine/ui/ui_dump.h): a short type name and a
// one-line state of "key=value" pairs.
#include <string>
#include <string_view>

namespace engine {

class UiDumpable {
public:
    virtual ~UiDumpable() = default;
    virtual std::string_view DumpTypeName() const = 0;
    virtual std::string DumpState() const = 0;
};

namespace ui_format {

// Up to three decimals, trailing zeros dropped: 0.5, 1, 33.333, -2.25 ("-0" prints as "0").
std::string Number(float value);
// "x,y" with Number for each.
std::string Pair(float x, float y);
// A quoted text with \", \\ and \n escaped.
std::string Quoted(std::string_view text);
inline const char* Flag(bool value) {
    return value ? "1" : "0";
}

}  // namespace ui_format
}  // namespace engine
