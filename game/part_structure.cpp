/*
 * Runs one buildable part of a chain: its saved id, its payment zone, its build effects and the
 * link to the next part. On first activation SetUp either restores the part as completed or
 * prepares the unbuilt look and the zone's inputs. The zone's purchase event calls BuildStructure,
 * which records the id and plays the build sequence. OpenNextPart asks the next part through
 * CheckThisPart, which opens that part's zone or passes the question along the chain.
 */
#include "game/part_structure.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/base/world.h"
#include "engine/math/mathf.h"
#include "game/final_pipe.h"
#include "game/uuid.h"

namespace Qorv_Rillwright::Scripts::InteractionObjects {

namespace {

// Sequences are optional: these two helpers skip a missing one without an error.
void InitSequence(engine::FeedbackPlayer* sequence) {
    if (sequence != nullptr) sequence->Initialize();
}

void PlaySequence(engine::FeedbackPlayer* sequence) {
    if (sequence != nullptr) sequence->Play();
}

}  // namespace

// Copies the configured references and the flip flag only. The id, the subscription and the
// progress flags are left out, so a copy subscribes and sets itself up. A new configured field
// must be added here or copies lose it.
PartStructure::PartStructure(const PartStructure& other)
    : Component(other),
      _playerData(other._playerData),
      _zoneTrigger(other._zoneTrigger),
      _pillarTransform(other._pillarTransform),
      _composition(other._composition),
      _waterPipe(other._waterPipe),
      _flipWaterDirection(other._flipWaterDirection),
      _previousPart(other._previousPart),
      _nextPart(other._nextPart),
      _visibleBuildFeedbacks(other._visibleBuildFeedbacks),
      _offWaterFallFeedbacks(other._offWaterFallFeedbacks),
      _onWaterFallFeedbacks(other._onWaterFallFeedbacks),
      _objectsInvisible(other._objectsInvisible),
      _connector(other._connector) {}

std::string PartStructure::Where() const {
    return "PartStructure on '" + gameObject().name() + "': ";
}

// Set-up happens once, while the subscription is renewed after each deactivation. Subscribing
// first means the handler is in place when SetUp initialises the zone.
void PartStructure::OnActivated() {
    if (ZoneTrigger* zone = _zoneTrigger.get(); zone != nullptr && !subscribed_) {
        purchased_ = zone->AddZonePurchased([this] { BuildStructure(); });
        subscribed_ = true;
    }
    if (!setUp_) SetUp();
}

// The handler captures this, so it must be gone before the part is. The flag makes a second call,
// as from OnDestroyed, return at once.
void PartStructure::OnDeactivated() {
    if (!subscribed_) return;
    if (ZoneTrigger* zone = _zoneTrigger.get()) zone->RemoveZonePurchased(purchased_);
    subscribed_ = false;
}

void PartStructure::OnDestroyed() {
    OnDeactivated();
}

// An empty result means the part has no usable id; SetUp and BuildStructure test for that before
// using the saved data.
std::string PartStructure::ReadId() const {
    const UUID* id = gameObject().GetComponent<UUID>();
    if (id == nullptr) {
        engine::Log::Error(Where() +
                           "no UUID component; the part can be neither saved nor "
                           "restored");
        return {};
    }
    if (id->ID().empty() || id->idWasMade()) {
        engine::Log::Error(Where() +
                           "no stored id (a new one is made at every load); the part "
                           "can be neither saved nor restored");
        return {};
    }
    // Only parts already set up are compared, so of two parts sharing an id the first to set up
    // keeps it and the later one goes without.
    for (const PartStructure* other : engine::World::Current().FindAllOfType<PartStructure>()) {
        if (other == this || !other->setUp_ || other->_uuid != id->ID()) continue;
        engine::Log::Error(Where() + "id '" + id->ID() + "' is already the id of '" +
                           other->gameObject().name() +
                           "'; this part can be neither saved nor restored");
        return {};
    }
    return id->ID();
}

void PartStructure::SetUp() {
    setUp_ = true;
    InitSequence(_visibleBuildFeedbacks.get());
    InitSequence(_offWaterFallFeedbacks.get());
    InitSequence(_onWaterFallFeedbacks.get());
    // Done before the restore check, so restored parts get the flipped ripple as well.
    if (_flipWaterDirection) {
        if (engine::MeshRenderer* pipe = _waterPipe.get())
            pipe->material()->SetVector(kRippleSpeed, {0.2f, 0.05f, 0.0f, 0.0f});
        else
            engine::Log::Error(Where() + "_flipWaterDirection is set but there is no _waterPipe");
    }
    _uuid = ReadId();
    const Logic::Players::PlayerData* data = _playerData.get();
    if (data == nullptr) engine::Log::Error(Where() + "no _playerData; nothing is restored");
    // A restored part returns here, leaving its connector and listed objects as placed and its
    // zone without inputs.
    if (data != nullptr && !_uuid.empty() && data->HasId(_uuid)) {
        _isCompleted = true;
        return;
    }
    if (engine::Transform* connector = _connector.get()) {
        glm::vec3 at = connector->position();
        at.y = kUnbuiltConnectorY;
        connector->SetPosition(at);
    }
    for (const engine::Ref<engine::Object>& hidden : _objectsInvisible)
        if (engine::Object* object = hidden.get()) object->SetActive(false);
    ZoneTrigger* zone = _zoneTrigger.get();
    if (zone == nullptr) {
        engine::Log::Error(Where() + "no _zoneTrigger; the part cannot be paid");
        return;
    }
    // Each input is registered with its list index, and all of them before Init.
    for (size_t i = 0; i < _composition.size(); ++i)
        zone->SetupResourceInput(_composition[i].ResNodeData.get(), _composition[i].Count,
                                 static_cast<int32_t>(i));
    zone->Init(_pillarTransform.get());
}

// Returns whether this part is built. Take A and B built and C not: A asks B, and B asks C. C
// opens its zone and returns false, so B plays _onWaterFallFeedbacks and returns true, and A then
// plays _offWaterFallFeedbacks.
bool PartStructure::CheckThisPart() {
    if (!_isCompleted) {
        // Stopping the earlier routine keeps two of them from driving the same scale when the part
        // is asked again while its zone is growing.
        engine::StopRoutine(scaling_);
        scaling_ = engine::StartRoutine(*this, ScaleUI());
        return false;
    }
    // The flag is set only around the nested call below, so finding it set means the walk has
    // looped; returning here ends the recursion.
    if (asking_) {
        engine::Log::Error(Where() + "the chain of next parts comes back here; the walk stops");
        return true;
    }
    engine::Object* next = _nextPart.get();
    IPartPipe* link = next != nullptr ? next->GetComponent<IPartPipe>() : nullptr;
    if (link == nullptr) return true;
    asking_ = true;
    const bool flows = link->CheckThisPart();
    asking_ = false;
    PlaySequence(flows ? _offWaterFallFeedbacks.get() : _onWaterFallFeedbacks.get());
    return true;
}

engine::Routine PartStructure::ScaleUI() {
    engine::Ref<ZoneTrigger> zone = _zoneTrigger;
    if (!zone) {
        engine::Log::Error(Where() + "no _zoneTrigger to open");
        co_return;
    }
    zone->gameObject().SetActive(true);
    zone->transform().SetLocalScale(glm::vec3(0.0f));
    const glm::vec3 full(1.0f);
    // The zone can be destroyed between frames, so its handle is tested again after each wait.
    while (zone) {
        const glm::vec3 scale = zone->transform().localScale();
        const glm::vec3 gap = scale - full;
        // The gap is squared, so 1e-10 stands for a length of 0.00001.
        if (glm::dot(gap, gap) < 1e-10f) break;
        zone->transform().SetLocalScale(
            engine::math::MoveTowards(scale, full, kZoneScaleSpeed * engine::Time::deltaTime()));
        co_await engine::NextFrame();
    }
}

void PartStructure::BuildStructure() {
    // A repeated purchase event must not record the id or play the effects twice.
    if (_isCompleted) return;
    if (engine::Object* previous = _previousPart.get())
        if (auto* waterfall = previous->GetComponent<IWaterfall>()) waterfall->OffWaterFall();
    _isCompleted = true;
    if (Logic::Players::PlayerData* data = _playerData.get(); data != nullptr && !_uuid.empty())
        data->AddIdObject(_uuid);
    engine::FeedbackPlayer* build = _visibleBuildFeedbacks.get();
    engine::Object* next = _nextPart.get();
    // Before a FinalPipe the waterfall and puddle steps are left out; they have to be switched off
    // before the sequence starts.
    if (build != nullptr && next != nullptr && next->GetComponent<FinalPipe>() != nullptr) {
        build->SetActiveByLabel(kWaterFallLabel, false);
        build->SetActiveByLabel(kPuddleLabel, false);
    }
    PlaySequence(build);
}

void PartStructure::OpenNextPart() {
    engine::Object* next = _nextPart.get();
    if (IPartPipe* link = next != nullptr ? next->GetComponent<IPartPipe>() : nullptr)
        link->CheckThisPart();
}

// Plays the same sequence that CheckThisPart plays when the next part answers true.
void PartStructure::OffWaterFall() {
    PlaySequence(_offWaterFallFeedbacks.get());
}

}  // namespace Qorv_Rillwright::Scripts::InteractionObjects
