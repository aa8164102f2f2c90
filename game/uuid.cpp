/*
 * Keeps component ids unique through two maps kept in step, one from component to id and one from
 * id to component. The store and restore hooks both lead to RegisterUUID, which keeps, restores,
 * takes over or replaces the id. Destruction removes the entries first and clears the text last.
 */
#include "game/uuid.h"

#include "engine/base/world.h"
#include "engine/math/guid.h"

namespace Qorv_Rillwright::Scripts {

UUID::Registries& UUID::Current() {
    return engine::World::Current().Statics<Registries>();
}

const UUID::Registries& UUID::registries() {
    return Current();
}

// The instance id fills the high 32 bits and the generation the low 32: instance 3, generation 2
// gives 0x0000000300000002.
uint64_t UUID::Key(const UUID& aID) {
    return (static_cast<uint64_t>(aID.InstanceId()) << 32) | aID.Generation();
}

void UUID::GiveNewId(UUID& aID, Registries& maps) {
    aID.m_UUID = engine::NewGuidText();
    // With the backup equal to the id, later RegisterWhenChanged calls skip this component.
    aID.m_IDBackup = aID.m_UUID;
    aID.madeHere_ = true;
    maps.m_UUIDtoObj[aID.m_UUID] = &aID;
    maps.m_ObjToUUID[Key(aID)] = aID.m_UUID;
}

void UUID::RegisterUUID(UUID* aID) {
    if (aID == nullptr) return;
    Registries& maps = Current();
    const uint64_t key = Key(*aID);
    // The map wins over the field, so an id overwritten by stored data is put back. try_emplace
    // leaves an existing owner in place.
    if (auto known = maps.m_ObjToUUID.find(key); known != maps.m_ObjToUUID.end()) {
        aID->m_UUID = known->second;
        aID->m_IDBackup = known->second;
        maps.m_UUIDtoObj.try_emplace(known->second, aID);
        return;
    }
    if (aID->m_UUID.empty()) return GiveNewId(*aID, maps);
    auto owner = maps.m_UUIDtoObj.find(aID->m_UUID);
    if (owner == maps.m_UUIDtoObj.end()) {
        maps.m_UUIDtoObj.emplace(aID->m_UUID, aID);
        maps.m_ObjToUUID[key] = aID->m_UUID;
        return;
    }
    const UUID* holder = owner->second.get();
    if (holder == aID) {
        maps.m_ObjToUUID[key] = aID->m_UUID;
    } else if (holder == nullptr) {
        owner->second = aID;
        maps.m_ObjToUUID[key] = aID->m_UUID;
    } else {
        GiveNewId(*aID, maps);
    }
}

void UUID::UnregisterUUID(UUID* aID) {
    if (aID == nullptr) return;
    Registries& maps = Current();
    if (auto owner = maps.m_UUIDtoObj.find(aID->m_UUID);
        owner != maps.m_UUIDtoObj.end() && owner->second == engine::Ref<UUID>(aID))
        maps.m_UUIDtoObj.erase(owner);
    maps.m_ObjToUUID.erase(Key(*aID));
}

void UUID::RegisterWhenChanged() {
    if (m_UUID.empty() || m_UUID != m_IDBackup) RegisterUUID(this);
}

void UUID::OnBeforeStore() {
    RegisterWhenChanged();
}

void UUID::OnAfterRestore() {
    RegisterWhenChanged();
}

void UUID::OnDestroyed() {
    // The lookup in UnregisterUUID needs the id text, so clearing it first would leave the id's
    // entry behind.
    UnregisterUUID(this);
    m_UUID.clear();
}

}  // namespace Qorv_Rillwright::Scripts
