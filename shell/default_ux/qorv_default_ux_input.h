#pragma once
// The default UX module's input actions: the action asset "QorvDefaultUxInput" (designer data,
// content/assets/QorvDefaultUxInput.json) with its map "Input" and that map's button action
// "Back", bound to the escape key (the platform back button arrives as escape) for the
// "Keyboard" and "Touch" control schemes.
//
// - The constructor loads the asset (one shared instance per run) and finds the map "Input" and
//   its action "Back". Without the asset, the map or the action it is unusable: one error line
//   (the loader's, or "QorvDefaultUx: ..." naming what is missing), Input().Back() is none and
//   every other operation does nothing or reads empty. Scheme indices start unknown (-1).
// - Enable() / Disable(): every action of the asset.
// - Dispose(): unhooks the callbacks set through SetCallbacks and destroys the asset (the next
//   wrapper loads it again). The destructor only unhooks those callbacks.
// - Input(): a small view of the map: Back(), Get() (the map), Enable(), Disable(), enabled(),
//   SetCallbacks(instance): unhooks the previous instance from Back's started, performed and
//   canceled callbacks and hooks `instance` (none: just unhook) to all three.
// - KeyboardScheme() / TouchScheme(): the control scheme of that name (index looked up on first
//   use, then cached); none when the asset has no such scheme.
// - FindAction(nameOrId, throwIfNotFound): the asset's action, or none (or std::out_of_range
//   when asked to throw); FindBinding(mask, action): as InputActionAsset::FindBinding.
// Main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/handle.h"
#include "engine/input/input_action_asset.h"

namespace QorvDefaultUX::Scripts {

class QorvDefaultUxInput {
public:
    static constexpr std::string_view kAssetName = "QorvDefaultUxInput";
    static constexpr std::string_view kMapName = "Input";
    static constexpr std::string_view kBackActionName = "Back";

    class IInputActions {
    public:
        virtual ~IInputActions() = default;
        virtual void OnBack(engine::InputAction::CallbackContext& context) = 0;
    };

    class InputActions {
    public:
        explicit InputActions(QorvDefaultUxInput& wrapper) : wrapper_(&wrapper) {}
        engine::InputAction* Back() const { return wrapper_->back(); }
        engine::InputActionMap* Get() const { return wrapper_->map(); }
        void Enable() const;
        void Disable() const;
        bool enabled() const;
        operator engine::InputActionMap*() const { return Get(); }  // NOLINT: like the map
        void SetCallbacks(IInputActions* instance) const { wrapper_->SetCallbacks(instance); }

    private:
        QorvDefaultUxInput* wrapper_;
    };

    QorvDefaultUxInput();
    ~QorvDefaultUxInput();
    QorvDefaultUxInput(const QorvDefaultUxInput&) = delete;
    QorvDefaultUxInput& operator=(const QorvDefaultUxInput&) = delete;

    // None when unusable or disposed.
    engine::InputActionAsset* asset() const { return asset_.get(); }
    void Dispose();

    std::optional<std::string> bindingMask() const;
    void SetBindingMask(std::optional<std::string> group);
    std::optional<std::vector<std::string>> devices() const;
    void SetDevices(std::optional<std::vector<std::string>> devices);
    std::vector<engine::InputControlScheme> controlSchemes() const;
    std::vector<const engine::InputBinding*> bindings() const;
    bool Contains(const engine::InputAction& action) const;
    // The asset's actions in order (what enumerating the wrapper gives).
    std::vector<engine::InputAction*> actions() const;
    void Enable();
    void Disable();
    engine::InputAction* FindAction(std::string_view action_name_or_id,
                                    bool throw_if_not_found = false) const;
    int FindBinding(const engine::InputBinding& binding_mask, engine::InputAction*& action) const;

    InputActions Input() { return InputActions(*this); }
    const engine::InputControlScheme* KeyboardScheme();
    const engine::InputControlScheme* TouchScheme();

private:
    engine::InputActionMap* map() const { return asset_ ? map_ : nullptr; }
    engine::InputAction* back() const { return asset_ ? back_ : nullptr; }
    void SetCallbacks(IInputActions* instance);
    void Unhook();
    const engine::InputControlScheme* Scheme(std::string_view name, int& index);

    engine::Ref<engine::InputActionAsset> asset_;
    engine::InputActionMap* map_ = nullptr;
    engine::InputAction* back_ = nullptr;
    IInputActions* callbacks_ = nullptr;
    std::vector<engine::EventToken> callback_tokens_;  // started, performed, canceled
    int keyboardSchemeIndex_ = -1;
    int touchSchemeIndex_ = -1;
};

}  // namespace QorvDefaultUX::Scripts
