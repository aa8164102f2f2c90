/*
 * Hands out scene objects by name and takes them back for reuse, through lists kept in the current
 * world. Take serves both GetPool overloads, instantiating a copy or reusing the front entry;
 * SetPool needs the list that an earlier GetPool made under the object's name. Activation and the
 * IPool calls can run game code that destroys objects or changes the lists, so handles are read
 * again and entries looked up afresh after them.
 */
#include "game/pool_manager.h"

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "engine/base/handle.h"
#include "engine/base/log.h"
#include "engine/base/world.h"
#include "game/i_pool.h"

namespace Qorv_Rillwright::Scripts::Core {

namespace {

// Slot and generation together, so a reused slot never looks like a pooled object.
uint64_t IdentityOf(const engine::Object& object) {
    // The instance id fills the upper 32 bits and the generation the lower ones: id 5 with
    // generation 2 gives 0x500000002.
    return (static_cast<uint64_t>(object.InstanceId()) << 32) | object.Generation();
}

// The identity is stored beside the handle because a destroyed object can no longer be asked for
// it, yet it is still needed to erase the entry from `members`.
struct PoolEntry {
    engine::Ref<engine::Object> object;
    uint64_t identity = 0;
};

// `objects` holds the order of reuse and `members` answers the duplicate test without a walk. Both
// must be changed together, or a returned object could be refused or listed twice.
struct PoolList {
    std::list<PoolEntry> objects;  // front = most recently returned
    std::unordered_set<uint64_t> members;
    engine::Ref<engine::Object> prefab;  // the template the list was first asked for
    bool warnedSharedName = false;
};

struct PoolState {
    // std::less<> lets find() take a string_view without building a string.
    std::map<std::string, PoolList, std::less<>> pools;
};

std::map<std::string, PoolList, std::less<>>& Pools() {
    return engine::World::Current().Statics<PoolState>().pools;
}

PoolList* FindList(std::string_view name) {
    auto& pools = Pools();
    auto it = pools.find(name);
    return it == pools.end() ? nullptr : &it->second;
}

void NotePrefab(PoolList& list, const engine::Object& prefab) {
    engine::Object* known = list.prefab.get();
    // A destroyed template reads null here, so the next one asked for takes its place without a
    // warning.
    if (!known) {
        list.prefab = &prefab;
    } else if (known != &prefab && !list.warnedSharedName) {
        list.warnedSharedName = true;
        engine::Log::Warning("PoolManager: two templates named \"" + prefab.name() +
                             "\" share one pool; copies of either may be handed out for both");
    }
}

// Stops at the first live entry, so destroyed objects further back stay listed until they reach
// the front.
void DropDestroyedFront(PoolList& list) {
    while (!list.objects.empty() && !list.objects.front().object) {
        list.members.erase(list.objects.front().identity);
        list.objects.pop_front();
    }
}

// Removes one entry, looked up again because calls made since may have changed the lists.
void RemoveEntry(std::string_view name, uint64_t identity) {
    PoolList* list = FindList(name);
    if (!list || list->members.erase(identity) == 0) return;
    for (auto it = list->objects.begin(); it != list->objects.end(); ++it) {
        if (it->identity == identity) {
            list->objects.erase(it);
            return;
        }
    }
}

engine::Object* Take(const engine::Object* prefab, const glm::vec3& position,
                     const std::optional<glm::quat>& rotation) {
    if (!prefab || !prefab->IsAlive())
        throw std::invalid_argument("PoolManager.GetPool: the template is none");
    const std::string key = prefab->name();
    auto& pools = Pools();
    PoolList& list = pools.try_emplace(key).first->second;
    NotePrefab(list, *prefab);
    const glm::quat turn = rotation ? *rotation : prefab->transform().rotation();
    DropDestroyedFront(list);

    engine::Ref<engine::Object> taken;
    if (list.objects.empty()) {
        taken = engine::World::Current().Instantiate(*prefab, position, turn);
        // SetPool finds the list by the object's own name, so the copy must carry the key exactly;
        // an object renamed while in use would be looked up under the new name.
        if (engine::Object* copy = taken.get()) copy->SetName(key);
    } else {
        // Copied, not referenced, because activation may change the list and free its front
        // element.
        const PoolEntry entry = list.objects.front();
        taken = entry.object;
        taken->SetActive(true);
        if (engine::Object* object = taken.get()) {
            object->transform().SetRotation(turn);
            object->transform().SetPosition(position);
        }
        RemoveEntry(key, entry.identity);
    }

    if (engine::Object* object = taken.get())
        if (auto* listener = object->GetComponent<Interface::IPool>()) listener->OnSpawn();
    // Read from the handle again, since OnSpawn may have destroyed the object.
    return taken.get();
}

}  // namespace

engine::Object* PoolManager::GetPool(const engine::Object* prefab, const glm::vec3& position) {
    return Take(prefab, position, std::nullopt);
}

engine::Object* PoolManager::GetPool(const engine::Object* prefab, const glm::vec3& position,
                                     const glm::quat& rotation) {
    return Take(prefab, position, rotation);
}

void PoolManager::SetPool(engine::Object* target) {
    if (!target || !target->IsAlive())
        throw std::invalid_argument("PoolManager.SetPool: the object is none");
    PoolList* list = FindList(target->name());
    if (!list)
        throw std::out_of_range("PoolManager.SetPool: no pool for \"" + target->name() + "\"");

    const uint64_t identity = IdentityOf(*target);
    if (list->members.contains(identity)) {
        if (!target->activeSelf()) return;  // returned twice: already waiting in its list
    } else {
        list->objects.push_front({engine::Ref<engine::Object>(target), identity});
        list->members.insert(identity);
    }

    // OnDespawn may destroy the object and leave `target` dangling, so deactivation goes through a
    // handle.
    engine::Ref<engine::Object> ref(target);
    if (auto* listener = target->GetComponent<Interface::IPool>()) listener->OnDespawn();
    if (engine::Object* object = ref.get()) object->SetActive(false);
}

void PoolManager::ClearPool() {
    // Objects still in use cannot be returned after this until GetPool makes a list of their name
    // again.
    Pools().clear();
}

bool PoolManager::HasPool(std::string_view name) {
    return FindList(name) != nullptr;
}

size_t PoolManager::PooledCount(std::string_view name) {
    PoolList* list = FindList(name);
    if (!list) return 0;
    // The list's size would include destroyed entries behind a live front: for live, destroyed,
    // live it is 3, while the count is 2.
    size_t count = 0;
    for (const PoolEntry& entry : list->objects)
        if (entry.object) ++count;
    return count;
}

}  // namespace Qorv_Rillwright::Scripts::Core
