#pragma once
// A paying zone: the trigger area in front of an unbuilt pipe part with a panel showing the
// part's bill, one line per resource type (an icon slot and a count slot) with the units still
// owed. While the worker stands in it with the finger off the joystick, the zone takes one
// payment from the carried stock every "_delay" seconds; once nothing is owed it orders the
// worker to build and raises ZonePurchased, on which its part builds itself (part_structure.h).
//
// Set-up, by the part on its first activation (the zone itself is still inactive then):
// - SetupResourceInput(data, count, num): a bill line of data's type for `count` units in icon
//   slot `num` (the slot's object is activated and shows data's icon, the count slot shows the
//   count), then the icons are re-centred.
// - Init(pillar): the transform the worker faces while building.
// The part opens the zone by activating it and scaling it in; OnStarted then caches the zone's
// collider, records the panel's scale and turns the zone to world Euler (0, 90, 0).
//
// Contacts count only for colliders on a layer of "_layerMask" (the worker's):
// - Enter: the panel grows towards its scale x "_ratioScale"; the other object's ICommander (if
//   any) becomes the commander; "_enterZoneClip" plays once when set.
// - Exit: the panel goes back to its scale; the commander stays.
// - Stay (each physics step): the cooldown falls by the fixed step; while the finger is off the
//   joystick and the cooldown is below 0 it restarts at "_delay" and one payment tick runs. The
//   cooldown starts at 0 and is never reset on entry or exit.
// A payment tick (ActionStay) walks the lines in order and pays the first one the worker carries
// something of: RemoveStack(type, owed) hands out a pickup, which jumps into the zone, and the
// line's count drops by the units taken. A line reaching 0 hides its icon, leaves the bill and
// the other icons are re-centred. At most one line and one pickup per tick. The tick that leaves
// the bill empty sends the commander a BuildingConstructionCommand ("_timeBuilding", the pillar)
// and raises ZonePurchased; that happens once, later ticks do nothing.
// Icons stand at local (0, 0, 1.8) for one line; for n lines with padding p, line i stands at
// x = a - p (n / 2 - i) (integer n / 2; a = p / 2 for even n, 0 for odd n): centred, p apart.
// OnLateFrame: the panel's scale moves towards its target by the factor clamp01(5 x frame time).
// OffWindow() (designer-bound, called by the part's build sequence): the collider is disabled
// (contacts end silently: no more ticks) and the panel shrinks to nothing.
// As an interactable the zone is never active: the worker's search ignores it.
//
// Faults, one error line each; nothing crashes and the price stays right:
// - a line beyond the icon or count slots keeps its place in the bill, shown without the
//   missing slot;
// - a negative count is owed as 0;
// - a line without resource data is left out of the bill (its type is unknown);
// - a purchase with no commander sends no command but still raises ZonePurchased, so the part
//   builds;
// - no "_playerData" (found at start): nothing can be paid.
// Designer fields: "_layerMask", "_playerData", "_window", "_ratioScale", "_delay",
// "_enterZoneClip", "_renderers", "_countTexts", "_timeBuilding", "_paddingIcons".
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/base/component.h"
#include "engine/base/event.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/data/transform_ref.h"
#include "engine/events/bindable_ops.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/sprite.h"
#include "engine/ui/text.h"
#include "game/commands.h"
#include "game/i_interactable.h"
#include "game/i_zone_trigger.h"
#include "game/interface_ref.h"
#include "game/player_data.h"
#include "game/resource_node_data.h"
#include "game/resource_type.h"

namespace Qorv_Rillwright::Scripts::InteractionObjects {

class ZoneTrigger : public engine::Component,
                    public Core::Interface::IZoneTrigger,
                    public Core::Interface::IInteractable {
    RW_COMPONENT("Qorv_Rillwright.Scripts.InteractionObjects.ZoneTrigger")

    using ResourceType = Common::ResourceType;
    using ICommander = Logic::Players::Commander::ICommander;

    static constexpr glm::vec3 kWorldEuler{0.0f, 90.0f, 0.0f};
    static constexpr float kIconDepth = 1.8f;
    static constexpr float kPanelSpeed = 5.0f;

    struct ResInput {
        ResInput(ResourceType type, int32_t count, engine::SpriteRenderer* renderer,
                 engine::Text* countText)
            : Type(type), Count(count), Renderer(renderer), CountText(countText) {}
        ResourceType Type;
        int32_t Count;
        engine::Ref<engine::SpriteRenderer> Renderer;
        engine::Ref<engine::Text> CountText;
    };

    ZoneTrigger() = default;
    // A copy (template instantiation) takes the designer fields only.
    ZoneTrigger(const ZoneTrigger& other);

    engine::Event<> ZonePurchased;

    void SetupResourceInput(Logic::ResourceNodes::ResourceNodeData* data, int32_t count,
                            int32_t num);
    void Init(engine::Transform* pillarTransform);
    void OffWindow();

    // IZoneTrigger
    engine::EventToken AddZonePurchased(PurchasedHandler handler) override;
    bool RemoveZonePurchased(engine::EventToken token) override;
    void SetCommander(ICommander* commander) override;

    // IInteractable
    bool IsActive() const override { return false; }
    void Interaction(std::function<void()> onInteractionEnded) override;
    engine::Transform& GetTransform() override { return transform(); }

    void OnStarted() override;
    void OnContactEnter(engine::Collider& other) override;
    void OnContactStay(engine::Collider& other) override;
    void OnContactExit(engine::Collider& other) override;
    void OnLateFrame() override;

    // Read-only views for the level, its tests and the autoplay bot.
    // The lines still owed, in set-up order.
    const std::vector<ResInput>& resourceInput() const { return _resourceInput; }
    // Units still owed of `type` (0 when the bill has no such line).
    int32_t Owed(ResourceType type) const;
    // Shown and taking payments: active, not switched off and not yet purchased.
    bool isOpen() const;
    bool isOff() const { return off_; }
    float cooldown() const { return _cooldown; }
    engine::Transform* pillarTransform() const { return _pillarTransform.get(); }
    ICommander* commander() const { return _commander.get(); }
    engine::Transform* window() const { return _window.get(); }

private:
    bool Counts(const engine::Collider& other) const;
    void ActionStay();
    void Purchase();
    void UpdateCountIcons();
    void UpdatePositionIcons();
    std::string Where() const;

    engine::LayerMask _layerMask;
    engine::Ref<Logic::Players::PlayerData> _playerData;
    engine::TransformRef _window;
    float _ratioScale = 1.2f;
    float _delay = 0.15f;
    engine::Ref<engine::AudioClip> _enterZoneClip;
    std::vector<engine::Ref<engine::SpriteRenderer>> _renderers;
    std::vector<engine::Ref<engine::Text>> _countTexts;
    float _timeBuilding = 1.0f;
    float _paddingIcons = 1.5f;

    std::vector<ResInput> _resourceInput;
    engine::Ref<engine::Collider> _collider;
    glm::vec3 _defaultScale{1.0f};
    glm::vec3 _targetScale{1.0f};
    float _cooldown = 0.0f;
    engine::TransformRef _pillarTransform;
    Core::InterfaceRef<ICommander> _commander;
    bool purchased_ = false;
    bool off_ = false;

public:
    RW_FIELDS(ZoneTrigger, _layerMask, _playerData, _window, _ratioScale, _delay, _enterZoneClip,
              _renderers, _countTexts, _timeBuilding, _paddingIcons)
    RW_BINDABLE(ZoneTrigger, OffWindow)
};

}  // namespace Qorv_Rillwright::Scripts::InteractionObjects
