/*
 * Gives the input tests a fixture with the input module running in an empty scene, along with two
 * JSON assets to load. A test usually calls Load, enables an action, injects device events and
 * runs a frame, then reads the action or the trace from Record. Nothing is read right after an
 * injection, since the tests expect its effect once the frame has run. The JSON texts are shared,
 * and tests depend on their order, ids and counts, so adding a binding or moving a scheme changes
 * expected indexes and sizes elsewhere.
 */
#pragma once
// Shared fixture and action assets for the input tests.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_action_asset.h"
#include "tests/support/engine_fixture.h"

namespace rwtest {

// The game's "Player" map: touch and mouse drive "Touch" and "TouchPosition", WASD drives the
// "Move" composite.
inline constexpr const char* kPlayerInputJson = R"js({
  "name": "PlayerInput",
  "maps": [{
    "name": "Player", "id": "5b8f2c1e-0a6d-4f1b-9a43-2d7c1e9b0a01",
    "actions": [
      {"name": "TouchPosition", "type": "PassThrough", "id": "a1", "expectedControlType": "Vector2",
       "processors": "", "interactions": "", "initialStateCheck": false},
      {"name": "TouchDelta", "type": "PassThrough", "id": "a2", "expectedControlType": "Vector2",
       "processors": "", "interactions": "", "initialStateCheck": false},
      {"name": "Touch", "type": "Button", "id": "a3", "expectedControlType": "Button",
       "processors": "", "interactions": "Press(behavior=2)", "initialStateCheck": false},
      {"name": "Move", "type": "Value", "id": "a4", "expectedControlType": "Button",
       "processors": "", "interactions": "", "initialStateCheck": true}
    ],
    "bindings": [
      {"name": "", "id": "b1", "path": "<Touchscreen>/primaryTouch/position", "interactions": "",
       "processors": "", "groups": "Touch", "action": "TouchPosition", "isComposite": false,
       "isPartOfComposite": false},
      {"name": "", "id": "b2", "path": "<Mouse>/position", "interactions": "", "processors": "",
       "groups": "Keyboard", "action": "TouchPosition", "isComposite": false,
       "isPartOfComposite": false},
      {"name": "", "id": "b3", "path": "<Touchscreen>/primaryTouch/press", "interactions": "",
       "processors": "", "groups": "Touch", "action": "Touch", "isComposite": false,
       "isPartOfComposite": false},
      {"name": "", "id": "b4", "path": "<Mouse>/press", "interactions": "", "processors": "",
       "groups": "Keyboard", "action": "Touch", "isComposite": false, "isPartOfComposite": false},
      {"name": "2D Vector", "id": "b5", "path": "2DVector", "interactions": "", "processors": "",
       "groups": "", "action": "Move", "isComposite": true, "isPartOfComposite": false},
      {"name": "up", "id": "b6", "path": "<Keyboard>/#(W)", "interactions": "", "processors": "",
       "groups": "Keyboard", "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "down", "id": "b7", "path": "<Keyboard>/#(S)", "interactions": "", "processors": "",
       "groups": "Keyboard", "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "left", "id": "b8", "path": "<Keyboard>/#(A)", "interactions": "", "processors": "",
       "groups": "Keyboard", "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "right", "id": "b9", "path": "<Keyboard>/#(D)", "interactions": "", "processors": "",
       "groups": "Keyboard", "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "", "id": "b10", "path": "<Touchscreen>/primaryTouch/delta", "interactions": "",
       "processors": "", "groups": "Touch", "action": "TouchDelta", "isComposite": false,
       "isPartOfComposite": false},
      {"name": "", "id": "b11", "path": "<Mouse>/delta", "interactions": "", "processors": "",
       "groups": "Keyboard", "action": "TouchDelta", "isComposite": false,
       "isPartOfComposite": false}
    ]
  }],
  "controlSchemes": [
    {"name": "Touch", "bindingGroup": "Touch",
     "devices": [{"devicePath": "<Touchscreen>", "isOptional": false, "isOR": false}]},
    {"name": "Keyboard", "bindingGroup": "Keyboard",
     "devices": [{"devicePath": "<Keyboard>", "isOptional": false, "isOR": false}]}
  ]
})js";

// The default UX back key: "Back" on escape, bound once per scheme.
inline constexpr const char* kDefaultUxInputJson = R"js({
  "name": "QorvDefaultUxInput",
  "maps": [{
    "name": "Input", "id": "m-input",
    "actions": [{"name": "Back", "type": "Button", "id": "act-back",
                 "expectedControlType": "Button", "processors": "", "interactions": "Press",
                 "initialStateCheck": false}],
    "bindings": [
      {"name": "", "id": "bind-1", "path": "<Keyboard>/escape", "interactions": "",
       "processors": "", "groups": "Keyboard", "action": "Back", "isComposite": false,
       "isPartOfComposite": false},
      {"name": "", "id": "bind-2", "path": "<Keyboard>/escape", "interactions": "",
       "processors": "", "groups": "Touch", "action": "Back", "isComposite": false,
       "isPartOfComposite": false}
    ]
  }],
  "controlSchemes": [
    {"name": "Keyboard", "bindingGroup": "Keyboard",
     "devices": [{"devicePath": "<Keyboard>", "isOptional": false, "isOR": false}]},
    {"name": "Touch", "bindingGroup": "Touch",
     "devices": [{"devicePath": "<Touchscreen>", "isOptional": false, "isOR": false}]}
  ]
})js";

// Base for both the plain and the parameterised input tests. Each test gets a fresh fixture object
// from gtest and runs SetUp again, so assets are loaded inside the test that uses them. A derived
// fixture that overrides SetUp has to call this one, or it will run without the input module and
// the scene.
class InputTest : public EngineTest {
protected:
    void SetUp() override {
        // The module goes into the world before the scene boots, so input is already in place when
        // the first scene starts.
        engine::InstallInputModule(world());
        BootEmptyScenes({"Main"});
    }

    // Parses the JSON and hands the asset to the caller, who owns it. The actions are not enabled
    // here; a test does that itself, for a single action or for the whole asset.
    std::unique_ptr<engine::InputActionAsset> Load(const char* json) {
        auto asset = engine::InputActionAsset::FromJson(json);
        // This has to be EXPECT: a fatal ASSERT returns without a value, which does not compile in
        // a function that returns a pointer. The test therefore goes on after a failed load, and a
        // caller that wants to stop before using a null asset adds its own ASSERT_TRUE.
        EXPECT_NE(asset, nullptr) << "asset failed to load";
        return asset;
    }

    // Records callbacks of an action as "started", "performed", "canceled".
    std::shared_ptr<std::vector<std::string>> Record(engine::InputAction& action) {
        // The vector is shared because the callbacks outlive this call. Each one holds its own
        // copy of the pointer, so the trace stays valid for as long as a callback or the test
        // still refers to it, whichever goes last.
        auto trace = std::make_shared<std::vector<std::string>>();
        // All three callbacks append to the same vector, so it shows their order across kinds: a
        // button pressed and released leaves started, performed, canceled. The callback context is
        // ignored, so the trace tells which callbacks ran but not their values. Call this before
        // injecting input, since earlier callbacks are not recorded.
        action.started() +=
            [trace](engine::InputAction::CallbackContext&) { trace->push_back("started"); };
        action.performed() +=
            [trace](engine::InputAction::CallbackContext&) { trace->push_back("performed"); };
        action.canceled() +=
            [trace](engine::InputAction::CallbackContext&) { trace->push_back("canceled"); };
        // The caller gets the live trace and not a snapshot. It keeps growing as frames run, and a
        // test may clear it between frames to look at one frame at a time.
        return trace;
    }
};

}  // namespace rwtest
