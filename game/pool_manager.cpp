#include "game/pool_manager.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/log.h"
#include "engine/base/world.h"
#include "game/i_pool.h"

namespace Qorv_Rillwright::Scripts::Core {

namespace {

// A list of pooled objects: the back is the front of the pool (most recently returned).
struct PoolList {
    uint32_t id = 0;
    std::vector<engine::Ref<engine::Object>> objects;
    engine::Ref<engine::Object> prefab;  // the template the list was first asked for
    bool warnedSharedName = false;
};

// Which list an object waits in, by its instance slot; the generation tells a reused slot apart.
struct Membership {
    uint32_t generation = 0;
    uint32_t list = 0;  // 0: none
};

// Vectors and a name map that keep their storage, so taking and returning allocate nothing once
// every list has grown to its size.
struct PoolState {
    std::map<std::string, PoolList, std::less<>> pools;
    std::vector<Membership> members;
    uint32_t next_list_id = 0;
    uint64_t clears = 0;
};

PoolState& State() {
    return engine::World::Current().Statics<PoolState>();
}

PoolList* FindList(std::string_view name) {
    auto& pools = State().pools;
    auto it = pools.find(name);
    return it == pools.end() ? nullptr : &it->second;
}

Membership& MembershipOf(const engine::Object& object) {
    auto& members = State().members;
    const size_t slot = object.InstanceId();
    if (slot >= members.size()) members.resize(std::max<size_t>(slot + 1, members.size() * 2));
    return members[slot];
}

bool InList(const engine::Object& object, const PoolList& list) {
    const Membership& m = MembershipOf(object);
    return m.list == list.id && m.generation == object.Generation();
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

void DropDestroyedFront(PoolList& list) {
    while (!list.objects.empty() && !list.objects.back())
        list.objects.pop_back();
}

// Takes `object` out of `list`, where calls made since it was picked may have moved it.
void RemoveEntry(PoolList& list, engine::Object& object) {
    if (!InList(object, list)) return;
    MembershipOf(object).list = 0;
    for (size_t i = list.objects.size(); i-- > 0;) {
        if (list.objects[i].get() == &object) {
            list.objects.erase(list.objects.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

engine::Object* Take(const engine::Object* prefab, const glm::vec3& position,
                     const std::optional<glm::quat>& rotation) {
    if (!prefab || !prefab->IsAlive())
        throw std::invalid_argument("PoolManager.GetPool: the template is none");
    PoolState& state = State();
    auto it = state.pools.find(prefab->name());
    if (it == state.pools.end()) {
        it = state.pools.try_emplace(prefab->name()).first;
        it->second.id = ++state.next_list_id;
    }
    PoolList& list = it->second;
    NotePrefab(list, *prefab);
    const glm::quat turn = rotation ? *rotation : prefab->transform().rotation();
    DropDestroyedFront(list);

    engine::Ref<engine::Object> taken;
    if (list.objects.empty()) {
        const std::string key = it->first;  // the copy's activation calls may clear the pool
        taken = engine::World::Current().Instantiate(*prefab, position, turn);
        if (engine::Object* copy = taken.get()) copy->SetName(key);
    } else {
        taken = list.objects.back();
        const uint64_t clears = state.clears;
        taken->SetActive(true);
        if (engine::Object* object = taken.get()) {
            object->transform().SetRotation(turn);
            object->transform().SetPosition(position);
            // A clear during the calls above dropped `list`; a new list may hold it by now.
            PoolList* now = state.clears == clears ? &list : FindList(object->name());
            if (now) RemoveEntry(*now, *object);
        }
    }

    if (engine::Object* object = taken.get())
        if (auto* listener = object->GetComponent<Interface::IPool>()) listener->OnSpawn();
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

    if (InList(*target, *list)) {
        if (!target->activeSelf()) return;  // returned twice: already waiting in its list
    } else {
        list->objects.emplace_back(target);
        MembershipOf(*target) = {target->Generation(), list->id};
    }

    engine::Ref<engine::Object> ref(target);
    if (auto* listener = target->GetComponent<Interface::IPool>()) listener->OnDespawn();
    if (engine::Object* object = ref.get()) object->SetActive(false);
}

void PoolManager::ClearPool() {
    PoolState& state = State();
    state.pools.clear();
    ++state.clears;
}

bool PoolManager::HasPool(std::string_view name) {
    return FindList(name) != nullptr;
}

size_t PoolManager::PooledCount(std::string_view name) {
    PoolList* list = FindList(name);
    if (!list) return 0;
    size_t count = 0;
    for (const auto& object : list->objects)
        if (object) ++count;
    return count;
}

}  // namespace Qorv_Rillwright::Scripts::Core
