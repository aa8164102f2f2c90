/*
 * Turns an object tree into indented text lines for UiDump. DumpObject builds one line per object
 * from its name, rectangle and UiDumpable components, then recurses into the children, so a
 * parent's line comes before theirs. The ui_format helpers keep numbers and quoted text in one
 * fixed form.
 */
#include "engine/ui/ui_dump.h"

#include <cmath>
#include <cstdio>

#include "engine/base/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_dumpable.h"

namespace engine {
namespace ui_format {

std::string Number(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(value));
    std::string s = buffer;
    // The decimal point stops the stripping, so 100 goes from "100.000" to "100." and then to
    // "100".
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // Small negatives round to this: -0.0001 prints as "-0.000" and is cut down to "-0".
    if (s == "-0") s = "0";
    return s;
}

std::string Pair(float x, float y) {
    return Number(x) + "," + Number(y);
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        // A raw line break would split the one-line state, so it is written as backslash and n.
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

}  // namespace ui_format

namespace {

void DumpObject(Object& object, int depth, std::vector<std::string>& lines) {
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    line += object.name();
    if (!object.activeSelf()) line += " (inactive)";
    if (const RectTransform* rt = RectTransform::Of(object)) {
        const Rect r = rt->worldRect();
        line += " [" + ui_format::Pair(r.x, r.y) + " " + ui_format::Number(r.width) + "x" +
                ui_format::Number(r.height) + "]";
    }
    for (const auto& c : object.components()) {
        if (!c->IsAlive()) continue;
        // Components that are not UiDumpable are left out of the line.
        const auto* d = dynamic_cast<const UiDumpable*>(c.get());
        if (!d) continue;
        line += " ";
        line += d->DumpTypeName();
        if (!c->enabled()) line += "[disabled]";
        line += "(" + d->DumpState() + ")";
    }
    lines.push_back(std::move(line));
    for (Transform* child : object.transform().children())
        DumpObject(child->gameObject(), depth + 1, lines);
}

}  // namespace

std::vector<std::string> UiDumpLines(Object& root) {
    std::vector<std::string> lines;
    DumpObject(root, 0, lines);
    return lines;
}

std::string UiDump(Object& root) {
    std::string out;
    for (const auto& line : UiDumpLines(root))
        out += line + "\n";
    return out;
}

}  // namespace engine
