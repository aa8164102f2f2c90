// Reading action assets from their JSON description (see input_action_asset.h).
#include <algorithm>
#include <cctype>

#include "engine/base/log.h"
#include "engine/input/input_action_asset.h"

namespace engine {
namespace {

using nlohmann::json;

// Walks the description from the root down and fills the asset as it goes. A malformed field
// throws through Fail and leaves the asset half built; FromDescription holds it in a local
// unique_ptr, so the exception discards it whole. Oddities that can be kept go through Warn, and
// reading continues past them.
class Reader {
public:
    explicit Reader(InputActionAsset& asset) : asset_(asset) {}

    // Callers extend the location text as they descend, so a message reads like: InputActionAsset
    // "PlayerInput": maps[0].actions[2].type: unknown action type "Axis".
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw InputAssetError(Prefix() + where + ": " + what);
    }

    std::string Prefix() const {
        return asset_.name().empty() ? "InputActionAsset: "
                                     : "InputActionAsset \"" + asset_.name() + "\": ";
    }

    // A missing key and an explicit null both give an empty text, so callers that need a value
    // test for empty afterwards. Callers also check is_object first: find on any other kind of
    // value returns end, and the fields would silently take their defaults.
    std::string String(const json& object, const char* key, const std::string& where) const {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return {};
        if (!it->is_string()) Fail(where + "." + key, "expected a string");
        return it->get<std::string>();
    }

    bool Bool(const json& object, const char* key, const std::string& where) const {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return false;
        if (!it->is_boolean()) Fail(where + "." + key, "expected true or false");
        return it->get<bool>();
    }

    // The returned pointer refers into the description and lives as long as it does. Null means
    // missing or null, and callers then skip the section.
    const json* Array(const json& object, const char* key, const std::string& where) const {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return nullptr;
        if (!it->is_array()) Fail(where + "." + key, "expected an array");
        return &*it;
    }

    void Warn(const std::string& key, const std::string& text) {
        asset_.AddLoadWarning(key, Prefix() + text);
    }

    // Parses an interaction or processor list, warning about names it does not know.
    std::vector<NamedCall> Calls(const std::string& text, const char* kind,
                                 bool (*known)(std::string_view)) {
        // A list that does not parse yields no calls at all, while its text stays in the action or
        // binding. Unknown names do remain in the returned list. The warning key is kind plus
        // name, so one unknown name used by ten bindings is reported once.
        std::vector<NamedCall> calls;
        if (!ParseCallList(text, calls)) {
            Warn(std::string(kind) + ":" + text,
                 "malformed " + std::string(kind) + " list \"" + text + "\" kept (no effect)");
            return {};
        }
        for (const auto& c : calls)
            if (!known(c.name))
                Warn(std::string(kind) + ":" + c.name,
                     "unknown " + std::string(kind) + " \"" + c.name + "\" kept (no effect)");
        return calls;
    }

    void Map(const json& m, const std::string& where) {
        if (!m.is_object()) Fail(where, "expected an object");
        std::string name = String(m, "name", where);
        if (name.empty()) Fail(where + ".name", "a map needs a name");
        for (const auto& existing : asset_.actionMaps())
            if (existing->name() == name)
                Fail(where + ".name", "map \"" + name + "\" appears twice");
        InputActionMap& map = asset_.AddActionMap(name, String(m, "id", where));

        // Actions are read before bindings whatever their order in the JSON, because ActionIndex
        // looks bindings up among the actions already added to the map.
        if (const json* actions = Array(m, "actions", where)) {
            for (size_t i = 0; i < actions->size(); ++i)
                Action(map, (*actions)[i], where + ".actions[" + std::to_string(i) + "]");
        }
        if (const json* bindings = Array(m, "bindings", where)) {
            // Index of the composite that following parts belong to, or -1 for none; Binding
            // updates it from one call to the next. With a plain binding at 0, a head at 1, parts
            // at 2 and 3 and a plain binding at 4, both parts get head 1 and the last binding sets
            // it back to -1.
            int head = -1;
            for (size_t i = 0; i < bindings->size(); ++i)
                Binding(map, (*bindings)[i], where + ".bindings[" + std::to_string(i) + "]", head);
        }
    }

    void Action(InputActionMap& map, const json& a, const std::string& where) {
        if (!a.is_object()) Fail(where, "expected an object");
        std::string name = String(a, "name", where);
        if (name.empty()) Fail(where + ".name", "an action needs a name");
        for (const auto& existing : map.actions())
            if (existing->name() == name)
                Fail(where + ".name",
                     "action \"" + name + "\" appears twice in map \"" + map.name() + "\"");
        // An absent type arrives here as an empty text and stays Value. The comparison is exact,
        // so "button" is refused.
        const std::string type_text = String(a, "type", where);
        InputActionType type = InputActionType::Value;
        if (type_text == "Button")
            type = InputActionType::Button;
        else if (type_text == "PassThrough")
            type = InputActionType::PassThrough;
        else if (!type_text.empty() && type_text != "Value")
            Fail(where + ".type", "unknown action type \"" + type_text + "\"");

        InputAction& action = map.AddAction(name, String(a, "id", where), type);
        std::string processors = String(a, "processors", where);
        std::string interactions = String(a, "interactions", where);
        // The parsed lists are dropped here; these calls serve only to raise warnings. They must
        // run before the texts are moved into SetDefinition.
        Calls(processors, "processor", &IsKnownProcessor);
        Calls(interactions, "interaction", &IsKnownInteraction);
        action.SetDefinition(String(a, "expectedControlType", where), std::move(processors),
                             std::move(interactions), Bool(a, "initialStateCheck", where));
    }

    void Binding(InputActionMap& map, const json& b, const std::string& where, int& head) {
        if (!b.is_object()) Fail(where, "expected an object");
        InputBinding binding;
        binding.name = String(b, "name", where);
        binding.id = String(b, "id", where);
        binding.path = String(b, "path", where);
        binding.interactions = String(b, "interactions", where);
        binding.processors = String(b, "processors", where);
        binding.groups = String(b, "groups", where);
        binding.action = String(b, "action", where);
        binding.isComposite = Bool(b, "isComposite", where);
        binding.isPartOfComposite = Bool(b, "isPartOfComposite", where);

        detail::ResolvedBinding r;
        r.processors = Calls(binding.processors, "processor", &IsKnownProcessor);
        r.interactions = Calls(binding.interactions, "interaction", &IsKnownInteraction);
        r.press = FindInteraction(r.interactions);
        // The position this binding takes once AddBinding appends it: with four bindings already
        // in the map it is 4. Parts that follow a head store this number.
        const int index = static_cast<int>(map.bindings().size());

        if (binding.isComposite) {
            head = index;
            std::vector<NamedCall> calls;
            // A composite head writes its kind in the path as a single call. Text that does not
            // parse, or that holds several calls, leaves the kind at None and falls into the
            // warning below, as an unknown name does.
            if (ParseCallList(binding.path, calls) && calls.size() == 1) {
                r.composite = CompositeFromName(calls[0].name);
                r.compositeMode = static_cast<int>(calls[0].Param("mode", 0.0f));
            }
            if (r.composite == CompositeKind::None)
                Warn("composite:" + binding.path,
                     "unknown composite \"" + binding.path + "\" kept (no effect)");
            r.actionIndex = ActionIndex(map, binding, where);
        } else if (binding.isPartOfComposite) {
            // The key is the location, so two orphaned parts give two warnings. The part is still
            // added, with actionIndex left at -1, and its path is still resolved and checked.
            if (head < 0) {
                Warn("orphan:" + where,
                     where + ": composite part \"" + binding.name + "\" without a composite");
            } else {
                r.head = head;
                // The head was added by an earlier call, so its entry exists. Use this reference
                // only before AddBinding below, since growing the list can move its entries.
                const auto& head_r = map.resolved(static_cast<size_t>(head));
                r.part = CompositePartFromName(head_r.composite, binding.name);
                // Parts of an unknown composite are not reported one by one; the warning for the
                // head covers them.
                if (r.part == CompositePart::None && head_r.composite != CompositeKind::None)
                    Warn("part:" + binding.name,
                         "unknown composite part \"" + binding.name + "\" kept (no effect)");
                // A part follows its head's action. Its own "action" text is stored in the binding
                // but not looked up.
                r.actionIndex = head_r.actionIndex;
            }
            r.controls = Controls(binding.path);
        } else {
            // A plain binding ends the composite, so a part listed after it counts as having no
            // head.
            head = -1;
            r.controls = Controls(binding.path);
            r.actionIndex = ActionIndex(map, binding, where);
        }
        map.AddBinding(std::move(binding), std::move(r));
    }

    std::vector<ControlRef> Controls(const std::string& path) {
        // An empty path is a binding with no control assigned yet, and is accepted without a
        // warning.
        if (path.empty()) return {};
        std::vector<ControlRef> controls = ResolveControlPath(path);
        if (controls.empty())
            Warn("path:" + path, "unknown device path \"" + path + "\" kept (no effect)");
        return controls;
    }

    // Gives a position in map.actions(), the first match in order. Both an empty action text and
    // an unknown one give -1, but only the unknown one warns, once per map and action text.
    int ActionIndex(const InputActionMap& map, const InputBinding& b, const std::string& where) {
        if (b.action.empty()) return -1;
        const auto& actions = map.actions();
        for (size_t i = 0; i < actions.size(); ++i)
            if (MatchesNameOrId(actions[i]->name(), actions[i]->id(), b.action))
                return static_cast<int>(i);
        Warn("action:" + map.name() + "/" + b.action, where + ": binding to unknown action \"" +
                                                          b.action + "\" in map \"" + map.name() +
                                                          "\" kept (no effect)");
        return -1;
    }

    void Scheme(const json& s, const std::string& where) {
        if (!s.is_object()) Fail(where, "expected an object");
        InputControlScheme scheme;
        scheme.name = String(s, "name", where);
        if (scheme.name.empty()) Fail(where + ".name", "a control scheme needs a name");
        scheme.bindingGroup = String(s, "bindingGroup", where);
        if (const json* devices = Array(s, "devices", where)) {
            for (size_t i = 0; i < devices->size(); ++i) {
                const json& d = (*devices)[i];
                const std::string w = where + ".devices[" + std::to_string(i) + "]";
                if (!d.is_object()) Fail(w, "expected an object");
                scheme.devices.push_back(
                    {String(d, "devicePath", w), Bool(d, "isOptional", w), Bool(d, "isOR", w)});
            }
        }
        asset_.AddControlScheme(std::move(scheme));
    }

    void Read(const json& root) {
        if (!root.is_object()) Fail("root", "expected a JSON object");
        // The name is stored before the rest is read because Prefix takes it from the asset; later
        // errors and warnings can then say which asset they concern.
        asset_.SetName(String(root, "name", "root"));
        if (const json* maps = Array(root, "maps", "root")) {
            for (size_t i = 0; i < maps->size(); ++i)
                Map((*maps)[i], "maps[" + std::to_string(i) + "]");
        }
        if (const json* schemes = Array(root, "controlSchemes", "root")) {
            for (size_t i = 0; i < schemes->size(); ++i)
                Scheme((*schemes)[i], "controlSchemes[" + std::to_string(i) + "]");
        }
    }

private:
    InputActionAsset& asset_;
};

}  // namespace

std::unique_ptr<InputActionAsset> InputActionAsset::FromDescription(const json& description) {
    auto asset = std::make_unique<InputActionAsset>();
    // Warnings collect in the asset during Read and are written only after it returns, so a
    // refused description logs no warnings on its way out.
    Reader(*asset).Read(description);
    for (const auto& w : asset->loadWarnings())
        Log::Warning(w);
    return asset;
}

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text) {
    json description;
    try {
        description = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        Log::Error(std::string("InputActionAsset: malformed JSON: ") + e.what());
        return nullptr;
    }
    try {
        // Errors thrown while reading already carry the asset prefix and location, so their text
        // is logged unchanged. Catching std::exception turns other standard failures into the same
        // null result.
        return FromDescription(description);
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

void RegisterInputAssetTypes() {
    AssetTypes::Register(std::string(InputActionAsset::kAssetType),
                         [](const json& description, AssetResolver&) -> std::unique_ptr<Asset> {
                             // Unlike FromJson, this path lets InputAssetError travel on to
                             // whoever asked for the asset.
                             return InputActionAsset::FromDescription(description);
                         });
}

}  // namespace engine
