#pragma once
// The persistent text id of a scene object, stored with the scene (the saved id of a pipe part).
//
// Two registries live for the whole run (one per world): m_ObjToUUID (component -> id) and
// m_UUIDtoObj (id -> component). Ids the component makes itself are new random GUID texts (36
// lowercase characters, groups of 8-4-4-4-12; engine/math/guid.h).
// - RegisterUUID(aID):
//   1. a component already in m_ObjToUUID takes its registered id back (id and backup), and the
//      id is added to m_UUIDtoObj when missing there;
//   2. an empty id gets a new GUID (and the backup), registered both ways;
//   3. otherwise its id is looked up in m_UUIDtoObj: unknown -> registered both ways; owned by
//      itself -> added to m_ObjToUUID; owned by a destroyed component -> taken over; owned by
//      another live component -> taken, so it gets a new GUID as in 2.
// - UnregisterUUID(aID): aID leaves m_ObjToUUID, and its id leaves m_UUIDtoObj when aID is the
//   id's owner there (a copy that never registered does not remove the original's entry).
// - OnBeforeStore / OnAfterRestore (the designer-data hooks): register when the id is empty or
//   differs from its backup. Scene data whose id equals its backup registers nothing, so a copy
//   keeps the copied id.
// - OnDestroyed: unregister, then the id is cleared.
// idWasMade() tells that the current id was made here (empty or taken), not stored with the
// scene: such an id is new on every load.
// Designer fields: "m_UUID", "m_IDBackup". Main thread only; the registries are not locked.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"

namespace Qorv_Rillwright::Scripts {

class UUID : public engine::Component {
    RW_COMPONENT("Qorv_Rillwright.Scripts.UUID")

    struct Registries {
        // Keyed by the component's identity (slot and generation), never reused.
        std::unordered_map<uint64_t, std::string> m_ObjToUUID;
        std::unordered_map<std::string, engine::Ref<UUID>> m_UUIDtoObj;
    };

    UUID() = default;
    UUID(const UUID& other)
        : Component(other), m_UUID(other.m_UUID), m_IDBackup(other.m_IDBackup) {}

    const std::string& ID() const { return m_UUID; }
    const std::string& IDBackup() const { return m_IDBackup; }
    bool idWasMade() const { return madeHere_; }

    static void RegisterUUID(UUID* aID);
    static void UnregisterUUID(UUID* aID);
    // The current world's registries (read-only).
    static const Registries& registries();

    void OnDestroyed() override;
    // The designer-data hooks (public: the field reader calls them).
    void OnBeforeStore();
    void OnAfterRestore();

private:
    static Registries& Current();
    static uint64_t Key(const UUID& aID);
    static void GiveNewId(UUID& aID, Registries& maps);
    void RegisterWhenChanged();

    std::string m_UUID;
    std::string m_IDBackup;
    bool madeHere_ = false;

public:
    RW_FIELDS(UUID, m_UUID, m_IDBackup)
};

}  // namespace Qorv_Rillwright::Scripts
