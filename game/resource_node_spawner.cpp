/*
 * Runs a spot's cycle of standing node, ruin and respawn, and turns hits into pickups. Init makes
 * the ruin and the first node; after that the node's events drive the work: NodeHit leads to
 * SpawnResource, and NodeDestroyed to OnNodeDestroyed, which sets the flag that lets OnFrame count
 * up to the next SpawnNode. The breaking hit still bursts pickups, because the node raises NodeHit
 * before it breaks down. The handlers hold a plain pointer to the spawner, so they are removed
 * when the node breaks or the spawner is destroyed.
 */
#include "game/resource_node_spawner.h"

#include <cmath>
#include <exception>
#include <string>

#include "core/base/qorv_log.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/base/world.h"
#include "engine/math/random.h"
#include "game/pool_manager.h"
#include "game/resource.h"
#include "game/sound_manager.h"
#include "sdk/haptics.h"

namespace Qorv_Rillwright::Scripts::Logic::ResourceNodes {

// The node reference and event tokens stay at their defaults, so destroying a fresh copy does not
// touch the handlers of the spawner it was copied from.
ResourceNodeSpawner::ResourceNodeSpawner(const ResourceNodeSpawner& other)
    : Component(other),
      _resourceType(other._resourceType),
      _floatingTextFeedback(other._floatingTextFeedback),
      _minDropRadius(other._minDropRadius),
      _maxDropRadius(other._maxDropRadius) {}

ResourceNodeSpawner::~ResourceNodeSpawner() {
    Unhook();
}

void ResourceNodeSpawner::Init(ResourceNodeData* nodeData) {
    const std::string where = "ResourceNodeSpawner '" + gameObject().name() + "': ";
    const float scale = engine::Random::Default().Range(kSmallestScale, kLargestScale);
    transform().SetLocalScale(glm::vec3(scale));
    _nodeData = nodeData;
    if (nodeData == nullptr) {
        engine::Log::Error(where + "no node data; nothing is spawned here");
        return;
    }
    canSpawn_ = !nodeData->NodeTemplates.empty();
    if (!canSpawn_)
        engine::Log::Error(where + "node data '" + nodeData->name() +
                           "' has no node templates; no node stands here");
    if (!nodeData->ResourceTemplate)
        engine::Log::Error(where + "node data '" + nodeData->name() +
                           "' has no pickup template; hits burst nothing");
    SpawnRuinedNode();
    SpawnNode();
    _floatingText.reset();
    if (engine::FeedbackPlayer* feedback = _floatingTextFeedback.get()) {
        if (!feedback->isInitialized()) feedback->Initialize();
        for (size_t i = 0; i < feedback->effects.size() && !_floatingText; ++i)
            if (feedback->effects[i].kind == engine::FeedbackKind::FloatingText) _floatingText = i;
    }
    if (!_floatingText)
        engine::Log::Error(where + "_floatingTextFeedback holds no floating text; hit counts are " +
                           "not shown");
}

engine::FeedbackEffect* ResourceNodeSpawner::floatingText() const {
    engine::FeedbackPlayer* feedback = _floatingTextFeedback.get();
    // The effect is kept by index and checked against the present size on each call, so a list
    // that has shrunk since Init gives null instead of a read past its end.
    if (feedback == nullptr || !_floatingText || *_floatingText >= feedback->effects.size())
        return nullptr;
    return &feedback->effects[*_floatingText];
}

void ResourceNodeSpawner::SpawnRuinedNode() {
    const ResourceNodeData* data = _nodeData.get();
    const engine::Object* ruined = data != nullptr ? data->RuinedNodeTemplate.get() : nullptr;
    if (ruined == nullptr) {
        engine::Log::Error("ResourceNodeSpawner '" + gameObject().name() + "': node data '" +
                           (data != nullptr ? data->name() : std::string("none")) +
                           "' has no ruined template; nothing shows while the node is broken");
        return;
    }
    engine::Object* copy = engine::World::Current().Instantiate(*ruined, &transform(), false);
    _ruinedNodeObject = copy;
    if (copy != nullptr) copy->SetActive(false);
}

void ResourceNodeSpawner::SpawnNode() {
    // Clearing the flag before the spawn means that a draw which yields no node is not tried again
    // each frame; the spot then stays empty.
    _isWorkedOut = false;
    _currentTimerToRespawn = 0.0f;
    ResourceNodeData* data = _nodeData.get();
    const ResourceNode* chosen =
        canSpawn_ && data != nullptr ? data->GetRandomTemplateNode() : nullptr;
    if (chosen != nullptr) {
        engine::Object* copy =
            engine::World::Current().Instantiate(chosen->gameObject(), &transform(), false);
        ResourceNode* node = copy != nullptr ? copy->GetComponent<ResourceNode>() : nullptr;
        _resourceNode = node;
        if (node != nullptr) {
            node->Init(data);
            destroyedToken_ = node->NodeDestroyed.Add([this] { OnNodeDestroyed(); });
            hitToken_ = node->NodeHit.Add([this] { SpawnResource(); });
        }
    }
    if (engine::Object* ruined = _ruinedNodeObject.get()) ruined->SetActive(false);
}

void ResourceNodeSpawner::OnFrame() {
    if (!_isWorkedOut) return;
    _currentTimerToRespawn += engine::Time::deltaTime();
    const ResourceNodeData* data = _nodeData.get();
    const float respawn = data != nullptr ? data->TimeToRespawn : 0.0f;
    // SpawnNode sets the timer back to 0, so time past the limit is dropped: with a limit of 8,
    // reaching 8.02 does not shorten the next wait.
    if (_currentTimerToRespawn >= respawn) SpawnNode();
}

void ResourceNodeSpawner::OnNodeDestroyed() {
    _isWorkedOut = true;
    // Listeners run while resourceNode() still gives the broken node and before the ruin is shown.
    NodeRuined.Raise();
    // Unhook reaches the node through _resourceNode, so it has to come before the reference is
    // cleared; otherwise the handlers would stay on the broken node.
    Unhook();
    _resourceNode = nullptr;
    if (engine::Object* ruined = _ruinedNodeObject.get()) ruined->SetActive(true);
}

void ResourceNodeSpawner::Unhook() {
    if (ResourceNode* node = _resourceNode.get()) {
        node->NodeDestroyed.Remove(destroyedToken_);
        node->NodeHit.Remove(hitToken_);
    }
}

void ResourceNodeSpawner::SpawnResource() {
    if (Core::SoundManager::OnVibration()) {
        // This runs inside the node's NodeHit.Raise(), so an exception let through here would cost
        // the burst and could keep a last hit from reaching Breakdown.
        try {
            sdk::Haptics::Play(sdk::HapticTypes::LightImpact);
        } catch (const std::exception& e) {
            Qorv::QorvCore::Scripts::Log::QorvLog::LogException(e);
        }
    }
    const ResourceNodeData* data = _nodeData.get();
    if (data == nullptr) return;
    // One draw feeds both the text and the loop, so a draw of 5 shows "+ 5" and asks the pool for
    // 5 pickups.
    const int32_t count = data->GetRandomResourceCount();
    if (engine::FeedbackEffect* text = floatingText()) {
        text->text = "+ " + std::to_string(count);
        _floatingTextFeedback->Play();
    }
    const Resource* pickup = data->ResourceTemplate.get();
    if (pickup == nullptr) return;
    for (int32_t i = 0; i < count; ++i) {
        const glm::vec3 p = transform().position();
        const glm::vec3 start(p.x, p.y + kBurstHeight, p.z);
        const glm::vec3 end = GetRandomDropEndPointOnRadius(start);
        engine::Object* copy = Core::PoolManager::GetPool(&pickup->gameObject(), start);
        if (Resource* resource = copy != nullptr ? copy->GetComponent<Resource>() : nullptr)
            engine::StartRoutine(*resource, resource->JumpRoutine(end));
    }
}

// The start's height is ignored: from (5, 2, 5), a distance of 2 and an angle of 0 end at (7, 0.1,
// 5). Drawing the distance evenly puts points closer together near the inner radius.
glm::vec3 ResourceNodeSpawner::GetRandomDropEndPointOnRadius(const glm::vec3& startPosition) const {
    engine::Random& random = engine::Random::Default();
    const float r = random.Range(_minDropRadius, _maxDropRadius);
    const float a = random.Range(0.0f, 360.0f);
    return {startPosition.x + r * std::cos(a), kDropHeight, startPosition.z + r * std::sin(a)};
}

}  // namespace Qorv_Rillwright::Scripts::Logic::ResourceNodes
