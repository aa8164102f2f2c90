/*
 * Parses colour values and converts designer-event listeners to and from JSON. ReadListeners
 * validates each item, reads its argument through ReadStaticArg or ReadObjectArg, resolves the
 * target and hands the finished listener to the event; WriteListeners and WriteArg produce the
 * same form again. References pass through the Ref codecs, whose failures show only as a higher
 * error count on the reader. A faulty item does not stop the items after it.
 */
#include "engine/data/fields.h"

#include <cmath>
#include <limits>

namespace engine::fields_detail {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The static value of a listener: a bool, an int (when whole and in range), a float or a string.
bool ReadStaticArg(const DataJson& j, EventArg& out) {
    if (j.is_boolean()) {
        out = j.get<bool>();
    } else if (j.is_number_integer()) {
        // Unsigned and signed values are tested apart, because a huge unsigned number read as
        // int64_t would wrap: 18446744073709551615 would become -1 and pass. 2147483648 is
        // refused, while -2147483648 is accepted.
        if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)
                                   : (j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX))
            return false;
        out = static_cast<int>(j.get<int64_t>());
    } else if (j.is_number_float()) {
        const double d = j.get<double>();
        // The negated comparison also refuses NaN, for which every ordering test is false. A value
        // such as 1e300 must stop here, since converting it to float is undefined. Note that 3.0
        // arrives in this branch and stays a float.
        if (!(std::abs(d) <= std::numeric_limits<float>::max())) return false;
        out = static_cast<float>(d);
    } else if (j.is_string()) {
        out = j.get<std::string>();
    } else {
        // Null ends up here, so "arg": null is a fault and not the same as leaving "arg" out.
        // Objects are sent to ReadObjectArg by the caller.
        return false;
    }
    return true;
}

// An object argument: {"id": n} of the same file or {"template": "Name"}. False (reported on
// the reader) when the reference is bad.
bool ReadObjectArg(const DataJson& j, EventArg& out, FieldReader& r) {
    Ref<Object> object;
    const int before = r.errorCount();
    FieldCodec<Ref<Object>>::Read(j, object, r);
    // The codec has already reported the fault, so the caller must only drop the listener and not
    // add a line of its own.
    if (r.errorCount() != before) return false;
    out = ObjectArg{object};
    return true;
}

DataJsonOut WriteArg(const EventArg& arg, FieldWriter& w) {
    switch (KindOf(arg)) {
        case ArgKind::Bool: return std::get<bool>(arg);
        case ArgKind::Int: return std::get<int>(arg);
        case ArgKind::Float: return std::get<float>(arg);
        case ArgKind::String: return std::get<std::string>(arg);
        // A transform is written as its object and therefore reads back as an object argument.
        case ArgKind::Object:
        case ArgKind::Transform: {
            Ref<Object> object(ArgObject(arg));
            DataJsonOut ref = FieldCodec<Ref<Object>>::Write(object, w);
            // A bare id has to be wrapped: 42 on its own would be read back as an int argument,
            // while {"id": 42} takes the object path in ReadListeners.
            if (ref.is_number_integer()) return DataJsonOut{{"id", ref}};
            return ref;
        }
        case ArgKind::None: break;
    }
    return nullptr;
}

}  // namespace

bool ParseHexColor(std::string_view text, float out[4]) {
    if (text.empty() || text.front() != '#') return false;
    text.remove_prefix(1);
    const size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    // Up to four digits means one digit per channel, otherwise two, so "#RRGGBB" runs the loop
    // below three times and leaves alpha at 1.
    const size_t width = n <= 4 ? 1 : 2;
    float values[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * width < n; ++i) {
        int v = 0;
        for (size_t k = 0; k < width; ++k) {
            const int d = HexDigit(text[i * width + k]);
            if (d < 0) return false;
            v = v * 16 + d;
        }
        // Multiplying by 17 doubles the digit: F becomes 255 and 8 becomes 136 (0x88). So "#F80"
        // equals "#FF8800".
        if (width == 1) v = v * 17;
        values[i] = static_cast<float>(v) / 255.0f;
    }
    // Copied only once all digits have parsed, so a malformed text leaves `out` untouched.
    for (int i = 0; i < 4; ++i)
        out[i] = values[i];
    return true;
}

bool ReadColorComponents(const DataJson& j, float out[4], FieldReader& r) {
    if (j.is_string()) {
        if (ParseHexColor(j.get_ref<const std::string&>(), out)) return true;
        r.Error("must be a colour text like \"#RRGGBB\" or \"#RRGGBBAA\"");
        return false;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        r.Error("must be [r, g, b], [r, g, b, a] or a colour text like \"#RRGGBB\"");
        return false;
    }
    // Alpha starts at 1 for the three-element form. As with hex texts, `out` is written only after
    // every element has passed.
    float values[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            FieldReader::Scope scope(r, i);
            r.Error("must be a number");
            return false;
        }
        const double d = j[i].get<double>();
        // Only values a float cannot hold are refused. Nothing is clamped or scaled, so 2 stays 2
        // and 255 is not taken as a byte.
        if (!(std::abs(d) <= std::numeric_limits<float>::max())) {
            FieldReader::Scope scope(r, i);
            r.Error("is out of range");
            return false;
        }
        values[i] = static_cast<float>(d);
    }
    for (int i = 0; i < 4; ++i)
        out[i] = values[i];
    return true;
}

void ReadListeners(const DataJson& j, DesignerEventBase& event, FieldReader& r) {
    // Clearing comes before any check, so null, an empty list and a value of the wrong kind all
    // leave the event without designer listeners.
    event.ClearDesignerListeners();
    if (j.is_null()) return;
    if (!j.is_array()) return r.Error("must be a list of listeners");
    for (size_t i = 0; i < j.size(); ++i) {
        FieldReader::Scope scope(r, i);
        const DataJson& item = j[i];
        if (!item.is_object()) {
            r.Error("a listener must be an object with \"target\" and \"operation\"");
            continue;
        }
        // An unknown key does not drop the item at once; the remaining checks still run, so that
        // several faults in one item are reported in one load.
        bool well_formed = true;
        for (auto it = item.begin(); it != item.end(); ++it) {
            const std::string& key = it.key();
            if (key != "target" && key != "operation" && key != "arg" && key != "dynamic") {
                FieldReader::Scope key_scope(r, key);
                r.Error("no such listener setting (target, operation, arg, dynamic)");
                well_formed = false;
            }
        }
        auto op = item.find("operation");
        if (op == item.end() || !op->is_string() || op->get_ref<const std::string&>().empty()) {
            FieldReader::Scope key_scope(r, "operation");
            r.Error("must name an operation");
            continue;
        }
        DesignerListener listener;
        listener.operation = op->get<std::string>();
        auto arg = item.find("arg");
        auto dynamic = item.find("dynamic");
        // "dynamic": false counts the same as leaving it out, so it may stand beside an "arg".
        const bool is_dynamic =
            dynamic != item.end() && dynamic->is_boolean() && dynamic->get<bool>();
        if (dynamic != item.end() && !dynamic->is_boolean()) {
            FieldReader::Scope key_scope(r, "dynamic");
            r.Error("must be true or false");
            continue;
        }
        if (is_dynamic && arg != item.end()) {
            r.Error("a listener takes either a static \"arg\" or \"dynamic\": true, not both");
            continue;
        }
        if (is_dynamic) {
            listener.mode = ListenerArgMode::Dynamic;
        } else if (arg != item.end()) {
            listener.mode = ListenerArgMode::Static;
            FieldReader::Scope key_scope(r, "arg");
            if (arg->is_object()) {
                // ReadObjectArg reports its own faults, whereas ReadStaticArg only returns false
                // and needs the message below.
                if (!ReadObjectArg(*arg, listener.value, r)) continue;
            } else if (!ReadStaticArg(*arg, listener.value)) {
                r.Error(
                    "must be a bool, a 32-bit whole number, a number, a string or an object "
                    "reference ({\"id\": n} or {\"template\": name})");
                continue;
            }
        }
        // Dropped here, before the target is read, so an item with an unknown key gets no target
        // errors.
        if (!well_formed) continue;
        // Taken after the argument has been read, so the comparison below sees target faults
        // alone.
        const int before = r.errorCount();
        auto target = item.find("target");
        const bool target_given = target != item.end() && !target->is_null();
        // A missing or null target skips the codec, and the listener is still offered to the event
        // with its default target.
        if (target_given) {
            FieldReader::Scope key_scope(r, "target");
            FieldCodec<Ref<EngineObject>>::Read(*target, listener.target, r);
        }
        const bool target_faulty = r.errorCount() != before;
        // The listener is moved away here, so nothing below may read it; the later test relies on
        // the two flags instead.
        std::string error = event.TryAddDesignerListener(std::move(listener));
        // A listener without a target is inert by design; a faulty target is already reported.
        if (!error.empty() && target_given && !target_faulty) r.Error(error);
    }
}

DataJsonOut WriteListeners(const DesignerEventBase& event, FieldWriter& w) {
    DataJsonOut out = DataJsonOut::array();
    const auto listeners = event.designerListeners();
    for (size_t i = 0; i < listeners.size(); ++i) {
        w.PushIndex(i);
        // The codec's Write takes a mutable reference, but the event is const, so each listener is
        // copied first.
        DesignerListener l = listeners[i];
        DataJsonOut item = DataJsonOut::object();
        item["target"] = FieldCodec<Ref<EngineObject>>::Write(l.target, w);
        item["operation"] = l.operation;
        // With neither mode set, no "arg" or "dynamic" is written, and ReadListeners then leaves
        // the mode at its default.
        if (l.mode == ListenerArgMode::Static) {
            w.Push("arg");
            item["arg"] = WriteArg(l.value, w);
            w.Pop();
        }
        if (l.mode == ListenerArgMode::Dynamic) item["dynamic"] = true;
        out.push_back(std::move(item));
        // Closes the PushIndex at the top of the loop; a `continue` added in between would leave
        // the index on the writer's path.
        w.Pop();
    }
    return out;
}

}  // namespace engine::fields_detail
