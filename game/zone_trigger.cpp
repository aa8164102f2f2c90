/*
 * Turns physics contacts into payments and, at the end, into one building order. Set-up fills
 * _resourceInput, the list that payment, icon layout and Owed all work on; each contact step may
 * run ActionStay, which shortens the list until Purchase fires. The panel runs apart from this:
 * contacts and OffWindow only set _targetScale, and OnLateFrame moves the window there. Set-up has
 * to come before the first contact step, because an empty bill counts as paid.
 */
#include "game/zone_trigger.h"

#include <string>

#include "engine/base/euler.h"
#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "game/sound_manager.h"
#include "game/storage.h"

namespace Qorv_Rillwright::Scripts::InteractionObjects {

// The bill, cooldown, pillar, commander, both flags and the ZonePurchased handlers are left at
// their defaults, so a copy needs its own SetupResourceInput and Init.
ZoneTrigger::ZoneTrigger(const ZoneTrigger& other)
    : Component(other),
      _layerMask(other._layerMask),
      _playerData(other._playerData),
      _window(other._window),
      _ratioScale(other._ratioScale),
      _delay(other._delay),
      _enterZoneClip(other._enterZoneClip),
      _renderers(other._renderers),
      _countTexts(other._countTexts),
      _timeBuilding(other._timeBuilding),
      _paddingIcons(other._paddingIcons) {}

std::string ZoneTrigger::Where() const {
    return "ZoneTrigger on '" + gameObject().name() + "': ";
}

void ZoneTrigger::SetupResourceInput(Logic::ResourceNodes::ResourceNodeData* data, int32_t count,
                                     int32_t num) {
    if (data == nullptr) {
        engine::Log::Error(Where() + "bill line " + std::to_string(num) +
                           " has no resource data; it is left out");
        return;
    }
    if (count < 0) {
        engine::Log::Error(Where() + "bill line " + std::to_string(num) + " asks for " +
                           std::to_string(count) + " units; 0 is owed");
        count = 0;
    }
    // The sign is tested before the cast, since a negative num would turn into a huge size_t.
    // Either slot may be missing on its own; the line is still added below with a null reference,
    // which the later icon and text updates skip.
    const bool inSlots = num >= 0;
    const size_t slot = inSlots ? static_cast<size_t>(num) : 0;
    engine::SpriteRenderer* renderer =
        inSlots && slot < _renderers.size() ? _renderers[slot].get() : nullptr;
    engine::Text* countText =
        inSlots && slot < _countTexts.size() ? _countTexts[slot].get() : nullptr;
    if (renderer == nullptr || countText == nullptr) {
        const char* missing = renderer == nullptr && countText == nullptr ? "icon or count"
                              : renderer == nullptr                       ? "icon"
                                                                          : "count";
        engine::Log::Error(Where() + "bill line " + std::to_string(num) + " has no " + missing +
                           " slot (" + std::to_string(_renderers.size()) + " icons, " +
                           std::to_string(_countTexts.size()) +
                           " counts); it is owed without being shown there");
    }
    if (renderer != nullptr) {
        renderer->gameObject().SetActive(true);
        renderer->SetSprite(data->Icon.get());
    }
    if (countText != nullptr) countText->SetText(std::to_string(count));
    _resourceInput.emplace_back(data->Type, count, renderer, countText);
    UpdatePositionIcons();
}

void ZoneTrigger::Init(engine::Transform* pillarTransform) {
    _pillarTransform = pillarTransform;
}

engine::EventToken ZoneTrigger::AddZonePurchased(PurchasedHandler handler) {
    return ZonePurchased.Add(std::move(handler));
}

bool ZoneTrigger::RemoveZonePurchased(engine::EventToken token) {
    return ZonePurchased.Remove(token);
}

void ZoneTrigger::SetCommander(ICommander* commander) {
    _commander = commander;
}

// Deliberately empty: IsActive() is false, and the callback is never called.
void ZoneTrigger::Interaction(std::function<void()> /*onInteractionEnded*/) {}

void ZoneTrigger::OnStarted() {
    _collider = gameObject().GetComponent<engine::Collider>();
    // Without a window the scale stays at its initial 1. The target starts equal to the recorded
    // scale, so the panel holds still until a contact changes it.
    if (engine::Transform* window = _window.get()) _defaultScale = window->localScale();
    _targetScale = _defaultScale;
    transform().SetRotation(engine::EulerDegreesToQuat(kWorldEuler));
    if (!_playerData)
        engine::Log::Error(Where() + "no _playerData; the worker's stock cannot pay here");
}

bool ZoneTrigger::Counts(const engine::Collider& other) const {
    return _layerMask.Contains(other.gameObject().layer());
}

void ZoneTrigger::OnContactEnter(engine::Collider& other) {
    if (!Counts(other)) return;
    _targetScale = _defaultScale * _ratioScale;
    // An object without an ICommander leaves the earlier commander in place rather than clearing
    // it.
    if (auto* commander = other.gameObject().GetComponent<ICommander>()) _commander = commander;
    if (_enterZoneClip) Core::SoundManager::PlaySound(_enterZoneClip.get(), false);
}

void ZoneTrigger::OnContactExit(engine::Collider& other) {
    if (!Counts(other)) return;
    _targetScale = _defaultScale;
}

void ZoneTrigger::OnContactStay(engine::Collider& other) {
    if (!Counts(other)) return;
    // The cooldown also falls while the finger is down, so a payment can come on the first step
    // after release. Payments land on whole physics steps: with a delay of 0.15 and a step of
    // 0.02, the eighth step reaches -0.01 and pays, which makes 0.16 s between payments.
    _cooldown -= engine::Time::fixedDeltaTime();
    const Logic::Players::PlayerData* data = _playerData.get();
    const bool fingerDown = data != nullptr && data->IsMove();
    if (fingerDown || _cooldown >= 0.0f) return;
    _cooldown = _delay;
    ActionStay();
}

void ZoneTrigger::ActionStay() {
    if (purchased_) return;
    Logic::Players::PlayerData* data = _playerData.get();
    Logic::Players::Storage* storage = data != nullptr ? data->storage() : nullptr;
    for (size_t i = 0; storage != nullptr && i < _resourceInput.size(); ++i) {
        // The amount owed is passed as the request, and the code relies on units not exceeding it.
        // With 5 owed and 2 taken, 3 remain and the tick ends; a type the worker lacks gives no
        // pickup and the next line is tried.
        const auto [pickup, units] =
            storage->RemoveStack(_resourceInput[i].Type, _resourceInput[i].Count);
        if (pickup == nullptr) continue;
        pickup->MoveTo(transform());
        _resourceInput[i].Count -= units;
        UpdateCountIcons();
        if (_resourceInput[i].Count != 0) break;
        // The icon is reached through the line, so it is hidden before the erase; afterwards index
        // i stands for the following line. The break then keeps the tick to one payment.
        if (engine::SpriteRenderer* icon = _resourceInput[i].Renderer.get())
            icon->gameObject().SetActive(false);
        _resourceInput.erase(_resourceInput.begin() + static_cast<std::ptrdiff_t>(i));
        UpdatePositionIcons();
        break;
    }
    // Tested outside the loop, so a bill that never had a line is purchased on the first tick,
    // even without a storage.
    if (_resourceInput.empty()) Purchase();
}

void ZoneTrigger::Purchase() {
    // Set before the command and the event go out, so handlers already see isOpen() as false and a
    // further tick returns at once.
    purchased_ = true;
    if (ICommander* commander = _commander.get()) {
        commander->Command(Logic::Players::Commander::BuildingConstructionCommand(
            _timeBuilding, _pillarTransform.get()));
    } else {
        engine::Log::Error(Where() +
                           "paid without a commander; no building command is sent, the part "
                           "still builds");
    }
    if (ZonePurchased.HasHandlers()) ZonePurchased.Raise();
}

// Runs before a paid line is erased, so that line's text reaches "0" as well.
void ZoneTrigger::UpdateCountIcons() {
    for (const ResInput& line : _resourceInput)
        if (engine::Text* text = line.CountText.get()) text->SetText(std::to_string(line.Count));
}

// With padding 1.5, two lines stand at -0.75 and 0.75, three at -1.5, 0 and 1.5, four at -2.25,
// -0.75, 0.75 and 2.25. The index counts lines, not icons, so a line without an icon leaves a gap.
void ZoneTrigger::UpdatePositionIcons() {
    const int n = static_cast<int>(_resourceInput.size());
    const float p = _paddingIcons;
    const float a = n % 2 == 0 ? p * 0.5f : 0.0f;
    for (int i = 0; i < n; ++i) {
        engine::SpriteRenderer* icon = _resourceInput[static_cast<size_t>(i)].Renderer.get();
        if (icon == nullptr) continue;
        const float x = n == 1 ? 0.0f : a - p * static_cast<float>(n / 2 - i);
        icon->transform().SetLocalPosition({x, 0.0f, kIconDepth});
    }
}

void ZoneTrigger::OnLateFrame() {
    engine::Transform* window = _window.get();
    if (window == nullptr) return;
    // The clamp prevents overshoot on long frames: 0.02 s covers a tenth of the remaining
    // distance, while 0.2 s or more lands exactly on the target.
    const float t = engine::math::Clamp01(kPanelSpeed * engine::Time::deltaTime());
    window->SetLocalScale(engine::math::Lerp(window->localScale(), _targetScale, t));
}

void ZoneTrigger::OffWindow() {
    // The collider is looked up here too, in case this is called before OnStarted has cached it.
    if (!_collider) _collider = gameObject().GetComponent<engine::Collider>();
    if (engine::Collider* collider = _collider.get()) collider->SetEnabled(false);
    off_ = true;
    _defaultScale = glm::vec3(1.0f);
    // The zero target lasts only while no enter or exit contact follows, since both write
    // _targetScale again; disabling the collider above is what keeps them away.
    _targetScale = glm::vec3(0.0f);
}

// Adds up all matching lines, because set-up does not merge two lines of the same type.
int32_t ZoneTrigger::Owed(ResourceType type) const {
    int32_t owed = 0;
    for (const ResInput& line : _resourceInput)
        if (line.Type == type) owed += line.Count;
    return owed;
}

bool ZoneTrigger::isOpen() const {
    return IsAlive() && gameObject().activeInHierarchy() && !off_ && !purchased_;
}

}  // namespace Qorv_Rillwright::Scripts::InteractionObjects
