#pragma once
// The game's input map: a typed wrapper of the action asset "PlayerInput" (designer data,
// content/assets/PlayerInput.json) and its map "Player" with the actions "TouchPosition",
// "TouchDelta" (pass-through 2D values), "Touch" (a button acting on press and on release) and
// "Move" (WASD composite). Touch and mouse both drive "Touch" and "TouchPosition": no binding
// mask is set, so every binding is live whatever the control scheme.
//
// - Each wrapper builds and owns its own asset from the description, so two levels never share
//   enable state or callbacks. The default constructor reads the designer file; when the file is
//   missing, unreadable, or does not hold the map and its four actions, it writes one error line
//   and uses the built-in map (BuiltInDescription(): the same map, fixed in code), so a level
//   always gets its input. The other constructor takes a description's JSON text and throws when
//   it cannot be used: engine::InputAssetError for malformed JSON or a malformed description,
//   std::out_of_range naming the map or action that is missing.
// - The asset starts disabled; Enable() / Disable() act on every action of it.
// - Dispose() unhooks the SetCallbacks receiver and destroys the asset: from then on asset() and
//   every action are none, handles to the asset read none and every operation does nothing or
//   reads empty. The destructor disposes.
// - Player(): a small view of the map (PlayerActions). SetCallbacks(receiver) unhooks the
//   previous receiver from the started, performed and canceled callbacks of the four actions
//   and hooks `receiver` (none: only unhooks).
// - TouchScheme() / KeyboardScheme(): the control scheme of that name, its index looked up on
//   first use and kept; none when the asset has no such scheme.
// Not copyable or movable (callbacks refer to it). Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"
#include "engine/input/input_action_asset.h"

class PlayerInput {
public:
    static constexpr std::string_view kAssetName = "PlayerInput";
    static constexpr std::string_view kMapName = "Player";

    class IPlayerActions {
    public:
        virtual ~IPlayerActions() = default;
        virtual void OnTouchPosition(engine::InputAction::CallbackContext& context) = 0;
        virtual void OnTouchDelta(engine::InputAction::CallbackContext& context) = 0;
        virtual void OnTouch(engine::InputAction::CallbackContext& context) = 0;
        virtual void OnMove(engine::InputAction::CallbackContext& context) = 0;
    };

    class PlayerActions {
    public:
        explicit PlayerActions(PlayerInput& wrapper) : m_Wrapper(&wrapper) {}
        engine::InputAction* TouchPosition() const {
            return m_Wrapper->Live(m_Wrapper->touchPosition_);
        }
        engine::InputAction* TouchDelta() const { return m_Wrapper->Live(m_Wrapper->touchDelta_); }
        engine::InputAction* Touch() const { return m_Wrapper->Live(m_Wrapper->touch_); }
        engine::InputAction* Move() const { return m_Wrapper->Live(m_Wrapper->move_); }
        engine::InputActionMap* Get() const { return m_Wrapper->Live(m_Wrapper->map_); }
        void Enable() const;
        void Disable() const;
        bool enabled() const;
        void SetCallbacks(IPlayerActions* receiver) const { m_Wrapper->SetCallbacks(receiver); }

    private:
        PlayerInput* m_Wrapper;
    };

    // Builds the asset from the designer file "PlayerInput", or from the built-in map.
    PlayerInput();
    // Builds the asset from a JSON description (the designer file's shape).
    explicit PlayerInput(std::string_view description_json);
    ~PlayerInput();
    PlayerInput(const PlayerInput&) = delete;
    PlayerInput& operator=(const PlayerInput&) = delete;

    // The map "Player" with its actions, bindings and control schemes, as fixed in code.
    static nlohmann::json BuiltInDescription();

    // None once disposed.
    engine::InputActionAsset* asset() const { return asset_.get(); }
    void Dispose();

    std::optional<std::string> bindingMask() const;
    void SetBindingMask(std::optional<std::string> group);
    std::optional<std::vector<std::string>> devices() const;
    void SetDevices(std::optional<std::vector<std::string>> devices);
    std::vector<engine::InputControlScheme> controlSchemes() const;
    bool Contains(const engine::InputAction& action) const;
    // The asset's actions in order (what enumerating the wrapper gives).
    std::vector<engine::InputAction*> actions() const;
    std::vector<const engine::InputBinding*> bindings() const;
    // The asset's action by "Map/Action", name or id; none, or std::out_of_range when asked to
    // throw.
    engine::InputAction* FindAction(std::string_view name_or_id,
                                    bool throw_if_not_found = false) const;
    // As InputActionAsset::FindBinding; -1 and none once disposed.
    int FindBinding(const engine::InputBinding& mask, engine::InputAction*& action) const;

    void Enable();
    void Disable();

    PlayerActions Player() { return PlayerActions(*this); }
    const engine::InputControlScheme* TouchScheme();
    const engine::InputControlScheme* KeyboardScheme();

private:
    void Build(std::unique_ptr<engine::InputActionAsset> asset);
    template <class T>
    T* Live(T* part) const {
        return asset_ ? part : nullptr;
    }
    void SetCallbacks(IPlayerActions* receiver);
    void Unhook();
    const engine::InputControlScheme* Scheme(std::string_view name, int& index);

    std::unique_ptr<engine::InputActionAsset> asset_;
    engine::InputActionMap* map_ = nullptr;         // m_Player
    engine::InputAction* touchPosition_ = nullptr;  // m_Player_TouchPosition
    engine::InputAction* touchDelta_ = nullptr;     // m_Player_TouchDelta
    engine::InputAction* touch_ = nullptr;          // m_Player_Touch
    engine::InputAction* move_ = nullptr;           // m_Player_Move
    int m_TouchSchemeIndex = -1;
    int m_KeyboardSchemeIndex = -1;
    IPlayerActions* m_PlayerActionsCallbackInterface = nullptr;
    std::vector<engine::EventToken> callbackTokens_;  // per action: started, performed, canceled
};
