#pragma once
// The carried stock: a component of the player's template holding one item per resource type
// with a count. Arriving pickups add to it, paying zones take from it, the HUD (ScoreManager)
// shows it, and it is saved in the save store under "StorageData" as the compact JSON text of
// Data: {"Items":[{"Type":1,"Count":0},{"Type":2,"Count":0},{"Type":3,"Count":0}]} is the
// default stock (Wood, Silver, Gold, in that order; the item index is the HUD index and the
// index into the pickup templates).
//
// - Init(score): keeps the HUD and restores the stock: a missing key or an empty text gives the
//   default stock, saved at once. A stored text is brought into the three-item layout by type:
//   the first item of each type counts, items of other types or repeated ones are dropped, a
//   negative count reads 0 and a missing type reads 0. Anything more than reordering is one
//   error line. A text that is not a stock record at all (not JSON, wrong value kinds, counts
//   out of the 32-bit range) is one error line and gives the default stock; the stored text is
//   left as it is until the next save. Then every item's HUD entry is refreshed.
//   Init also checks the designer data, one error line per fault: _multiplyDrop below 1 is raised
//   to 1, _dropModifier below 0 to 0, and a HUD with fewer bars or texts than items, or a missing
//   pickup template, is reported (that entry or that payment is skipped).
// - LoadDefaultStorageData(): the default stock, saved at once.
// - AddStack(type): plays _takeResource once and adds _dropModifier to the count of that type
//   (saturating at the 32-bit maximum); the HUD entry is refreshed. Nothing is saved.
// - RemoveStack(type, count): one payment of up to min(count, _multiplyDrop) units (a negative
//   count wants 0) from the first item of that type holding at least 1: the soft-impact haptic
//   when vibration is on (a failure of the library is logged and the payment goes on),
//   _dropResource once, the units taken off the count, the HUD refreshed, and the item's pickup
//   template taken from the pool 2 units above the stock's position. Returns (pickup, units
//   taken). A request for 0 units with stock present still pays out a pickup (with 0 units).
//   When no item qualifies, or the item has no usable pickup template (one error line), nothing
//   happens and (none, 0) comes back. Nothing is saved.
// - UpdateUI(type): for each item of that type, a count below 1 hides its bar and leaves its
//   text; otherwise the bar is shown and the text set to the abbreviated count.
// - SaveRestored(): saves the stock, only once Init has run, so a stock that was never restored
//   cannot overwrite the saved one. The blackboard calls it whenever it saves a built part's id,
//   so that the saved stock and the saved parts agree after a kill.
// - OnAppFocus(false), OnAppPause(true) and OnAppQuit(): SaveRestored(). Regaining focus and
//   resuming do nothing.
// Main thread only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/base/object.h"
#include "engine/data/fields.h"
#include "engine/save/json_record.h"
#include "game/i_pickup.h"
#include "game/resource_type.h"
#include "game/score_manager.h"

namespace Qorv_Rillwright::Scripts::Logic::Players {

class Storage : public engine::Component {
    RW_COMPONENT("Qorv_Rillwright.Scripts.Logic.Players.Storage")

    using ResourceType = Common::ResourceType;
    using IPickup = Core::Interface::IPickup;

    static constexpr char kSaveKey[] = "StorageData";

    struct Item {
        ResourceType Type = ResourceType::None;
        int32_t Count = 0;

        Item() = default;
        Item(ResourceType type, int32_t count) : Type(type), Count(count) {}
        friend bool operator==(const Item&, const Item&) = default;
        RW_FIELD_TABLE(Item, Type, Count)
    };

    // Named after its save key so that a read failure names it.
    struct StorageData {
        std::vector<Item> Items;
        RW_FIELD_TABLE(StorageData, Items)
    };
    using Data = StorageData;

    // The stock every new game and every level end starts from.
    static Data DefaultData();

    void Init(ScoreManager* score);
    void LoadDefaultStorageData();
    void AddStack(ResourceType type);
    std::pair<IPickup*, int32_t> RemoveStack(ResourceType type, int32_t count);
    void UpdateUI(ResourceType type);

    void SaveRestored() const;

    void OnAppFocus(bool hasFocus) override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

    const Data& data() const { return _data; }
    // The count of the first item of `type` (0 when there is none).
    int32_t CountOf(ResourceType type) const;

    engine::Ref<engine::AudioClip> _takeResource;
    engine::Ref<engine::AudioClip> _dropResource;
    std::vector<engine::Ref<engine::Object>> _resources;
    int32_t _dropModifier = 1;
    int32_t _multiplyDrop = 1;

private:
    void Restore(const std::string& text);
    void CheckDesignerData();
    void Save() const;
    // The pickup template of item `index` when it is usable; one error line otherwise.
    const engine::Object* PickupTemplate(size_t index) const;

    engine::Ref<ScoreManager> _score;
    Data _data;
    bool initialised_ = false;

public:
    RW_FIELDS(Storage, _takeResource, _dropResource, _resources, _dropModifier, _multiplyDrop)
};

}  // namespace Qorv_Rillwright::Scripts::Logic::Players
