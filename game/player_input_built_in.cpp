// The game's input map as fixed in code, used when the designer file cannot be.
#include "game/player_input.h"

namespace {

// One action of the map. The text fields are C strings copied straight into the JSON, so a value
// that is absent is written as "" and must not be null.
struct ActionRow {
    const char* name;
    const char* type;
    const char* id;
    const char* expectedControlType;
    const char* interactions;
    bool initialStateCheck;
};

// One binding, tied to its action by the action's name. `name` is filled in just for a composite
// row and its parts, and `groups` holds the binding group of a control scheme.
struct BindingRow {
    const char* action;
    const char* path;
    const char* groups;
    const char* name;
    bool isComposite;
    bool isPartOfComposite;
    const char* id;
};

// This map is the fallback, so its action names must be exactly the four that the wrapper
// requires. The ids are fixed too, because FindAction also accepts an id.
constexpr ActionRow kActions[] = {
    {"TouchPosition", "PassThrough", "b3e9b805-5537-5808-b300-6adc035d4aa9", "Vector2", "", false},
    {"TouchDelta", "PassThrough", "c50f322e-4316-54ed-b581-8a887725a0be", "Vector2", "", false},
    {"Touch", "Button", "b54394cd-70aa-58c5-be14-67cd1ce98a8d", "Button", "Press(behavior=2)",
     false},
    {"Move", "Value", "80d36c85-7ad3-5174-8e79-578e958211c9", "Button", "", true},
};

// No field of a part row names its composite, so the four key rows stand directly after the
// "2DVector" row and have to stay there: W is its "up" part, S its "down". The mouse rows carry
// the "Keyboard" group, so a binding mask on that group keeps the mouse along with the keys.
constexpr BindingRow kBindings[] = {
    {"TouchPosition", "<Touchscreen>/primaryTouch/position", "Touch", "", false, false,
     "b22e2328-0a4e-507a-a68e-8daa5a9e742b"},
    {"TouchPosition", "<Mouse>/position", "Keyboard", "", false, false,
     "b46b3e18-d6d4-5c33-abb0-e69d8f2dc7d5"},
    {"Touch", "<Touchscreen>/primaryTouch/press", "Touch", "", false, false,
     "8fb4859a-1259-5dac-8405-8883a996db4b"},
    {"Touch", "<Mouse>/press", "Keyboard", "", false, false,
     "921c36a5-ee3c-5a61-9e49-5eb231cb8440"},
    {"Move", "2DVector", "", "2D Vector", true, false, "897ad1ef-50ec-57ee-b84e-390c297a9623"},
    {"Move", "<Keyboard>/#(W)", "Keyboard", "up", false, true,
     "186e50df-a3f3-552d-9497-796eeb6eec63"},
    {"Move", "<Keyboard>/#(S)", "Keyboard", "down", false, true,
     "34f6dcd6-07de-50a6-94da-ed26f36c231a"},
    {"Move", "<Keyboard>/#(A)", "Keyboard", "left", false, true,
     "852ebc6f-9070-54ce-a122-dbad1dd78c98"},
    {"Move", "<Keyboard>/#(D)", "Keyboard", "right", false, true,
     "443d4eef-a9b0-5709-8064-72e42a5d8f9a"},
    {"TouchDelta", "<Touchscreen>/primaryTouch/delta", "Touch", "", false, false,
     "da43dbc9-8f8f-5841-8281-2fec4c44aa36"},
    {"TouchDelta", "<Mouse>/delta", "Keyboard", "", false, false,
     "14446dcc-ae74-5992-b043-e6abd496493c"},
};

// The scheme's name doubles as its binding group, so it must match the text in the `groups` column
// of kBindings. The extra braces around the device make "devices" an array holding one object.
nlohmann::json ControlScheme(const char* name, const char* device) {
    return {{"name", name},
            {"bindingGroup", name},
            {"devices", {{{"devicePath", device}, {"isOptional", false}, {"isOR", false}}}}};
}

}  // namespace

nlohmann::json PlayerInput::BuiltInDescription() {
    nlohmann::json actions = nlohmann::json::array();
    for (const ActionRow& a : kActions)
        actions.push_back({{"name", a.name},
                           {"type", a.type},
                           {"id", a.id},
                           {"expectedControlType", a.expectedControlType},
                           {"processors", ""},
                           {"interactions", a.interactions},
                           {"initialStateCheck", a.initialStateCheck}});
    nlohmann::json bindings = nlohmann::json::array();
    // Table order is kept in the JSON array, which is what leaves the parts of "Move" behind their
    // composite.
    for (const BindingRow& b : kBindings)
        bindings.push_back({{"name", b.name},
                            {"id", b.id},
                            {"path", b.path},
                            {"interactions", ""},
                            {"processors", ""},
                            {"groups", b.groups},
                            {"action", b.action},
                            {"isComposite", b.isComposite},
                            {"isPartOfComposite", b.isPartOfComposite}});
    // As with the devices, the extra braces make "maps" an array of one map. Both arrays are moved
    // into it, so they must not be read after this point.
    return {{"type", "InputActionAsset"},
            {"name", kAssetName},
            {"maps",
             {{{"name", kMapName},
               {"id", "30746df0-2e29-57ae-840d-540e9ca9c374"},
               {"actions", std::move(actions)},
               {"bindings", std::move(bindings)}}}},
            {"controlSchemes",
             {ControlScheme("Touch", "<Touchscreen>"), ControlScheme("Keyboard", "<Keyboard>")}}};
}
