/*
 * Keeps the resource counts in _data and carries changes to the HUD and the save store. Init takes
 * the HUD reference, corrects the designer values and restores the counts before it raises the
 * flag that allows SaveRestored to write. AddStack and RemoveStack then change counts in memory
 * only and refresh the HUD through UpdateUI; the application events save them later. An item's
 * position in the list is also its index into the HUD entries and the pickup templates, so these
 * orders must agree.
 */
#include "game/storage.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <optional>

#include "core/base/qorv_log.h"
#include "engine/base/log.h"
#include "engine/save/persistent_data.h"
#include "game/extension_string.h"
#include "game/pool_manager.h"
#include "game/sound_manager.h"
#include "game/sound_manager_component.h"
#include "sdk/haptics.h"

namespace Qorv_Rillwright::Scripts::Logic::Players {
namespace {

using Common::ResourceType;

// The order fixes each type's slot, and the size sets how many bars, texts and templates
// CheckDesignerData expects. A change here has to be matched in the designer data.
constexpr std::array<ResourceType, 3> kStockTypes{ResourceType::Wood, ResourceType::Silver,
                                                  ResourceType::Gold};
constexpr float kPickupHeight = 2.0f;

std::string Faults(const std::vector<std::string>& faults) {
    std::string joined;
    for (const std::string& fault : faults)
        joined += (joined.empty() ? "" : ", ") + fault;
    return joined;
}

}  // namespace

Storage::Data Storage::DefaultData() {
    Data data;
    for (ResourceType type : kStockTypes)
        data.Items.emplace_back(type, 0);
    return data;
}

void Storage::Init(ScoreManager* score) {
    // Set first, because CheckDesignerData and UpdateUI both read it.
    _score = score;
    CheckDesignerData();
    engine::SaveStore& store = engine::PersistentData::SaveStore();
    const std::string text = store.Has(kSaveKey) ? store.GetString(kSaveKey, "") : std::string();
    if (text.empty())
        LoadDefaultStorageData();
    else
        Restore(text);
    initialised_ = true;
    for (const Item& item : _data.Items)
        UpdateUI(item.Type);
}

// Rebuilds the stock slot by slot. For stored items (type 3, count 5), (type 1, count -2), (type
// 3, count 9), Gold becomes 5, Wood becomes 0 with a fault, the second Gold is dropped and Silver
// is reported missing, which leaves 0, 0, 5.
void Storage::Restore(const std::string& text) {
    const std::optional<Data> stored = engine::FromJson<Data>(text);
    if (!stored) {
        // FromJson has logged the one error line; the stored text stays until the next save.
        _data = DefaultData();
        return;
    }
    std::vector<std::string> faults;
    bool dropped = false;
    // Starting from zero counts means a missing type already has its value; found serves to spot
    // repeats and to report gaps.
    Data data = DefaultData();
    std::array<bool, kStockTypes.size()> found{};
    for (const Item& item : stored->Items) {
        const auto slot = std::find(kStockTypes.begin(), kStockTypes.end(), item.Type);
        const size_t index = static_cast<size_t>(slot - kStockTypes.begin());
        // An unknown type gives an index one past the end of found, so the end test has to come
        // first.
        if (slot == kStockTypes.end() || found[index]) {
            dropped = true;
            continue;
        }
        found[index] = true;
        data.Items[index].Count = std::max(item.Count, 0);
        if (item.Count < 0)
            faults.push_back("negative count of type " +
                             std::to_string(static_cast<int32_t>(item.Type)) + " set to 0");
    }
    // One entry at the front stands for all dropped items, however many there were.
    if (dropped) faults.insert(faults.begin(), "unknown or repeated items dropped");
    for (size_t i = 0; i < kStockTypes.size(); ++i)
        if (!found[i])
            faults.push_back("missing type " +
                             std::to_string(static_cast<int32_t>(kStockTypes[i])) + " set to 0");
    if (!faults.empty())
        engine::Log::Error("Saved \"" + std::string(kSaveKey) + "\" repaired: " + Faults(faults));
    // Nothing is written to the store here, so repaired counts reach it with the next save.
    _data = std::move(data);
}

// Corrects the two numbers in place, so that AddStack never gets a negative step from them and
// RemoveStack can take at least one unit per payment. The HUD and template faults are only
// reported; the code that uses those entries tests them again.
void Storage::CheckDesignerData() {
    const std::string where = "Storage on '" + gameObject().name() + "': ";
    if (_multiplyDrop < 1) {
        engine::Log::Error(where + "_multiplyDrop " + std::to_string(_multiplyDrop) +
                           " is below 1; 1 is used");
        _multiplyDrop = 1;
    }
    if (_dropModifier < 0) {
        engine::Log::Error(where + "_dropModifier " + std::to_string(_dropModifier) +
                           " is below 0; 0 is used");
        _dropModifier = 0;
    }
    const ScoreManager* score = _score.get();
    if (score == nullptr) {
        engine::Log::Error(where + "no ScoreManager given; the stock is not shown");
    } else if (score->BarResources.size() < kStockTypes.size() ||
               score->TextResources.size() < kStockTypes.size()) {
        engine::Log::Error(where + "the ScoreManager needs " + std::to_string(kStockTypes.size()) +
                           " bars and texts, it has " + std::to_string(score->BarResources.size()) +
                           " and " + std::to_string(score->TextResources.size()));
    }
    // Checks only the length of the list. An empty slot, or a template without a pickup component,
    // shows up in PickupTemplate when a payment needs it.
    if (_resources.size() < kStockTypes.size())
        engine::Log::Error(where + "_resources needs " + std::to_string(kStockTypes.size()) +
                           " pickup templates, it has " + std::to_string(_resources.size()));
}

// Does not refresh the HUD. Init does that afterwards; any other caller has to call UpdateUI for
// the types it shows.
void Storage::LoadDefaultStorageData() {
    _data = DefaultData();
    Save();
}

void Storage::Save() const {
    engine::PersistentData::SaveStore().SetString(kSaveKey, engine::ToJson(_data));
}

int32_t Storage::CountOf(ResourceType type) const {
    for (const Item& item : _data.Items)
        if (item.Type == type) return item.Count;
    return 0;
}

void Storage::AddStack(ResourceType type) {
    if (_takeResource) Core::SoundManager::PlaySound(_takeResource.get(), false);
    for (Item& item : _data.Items) {
        if (item.Type != type) continue;
        // The room is worked out before adding, because signed overflow is undefined. At a count
        // of 2147483640 with _dropModifier 10 the room is 7, so 7 are added. This relies on counts
        // never being negative, which Restore and RemoveStack maintain.
        const int32_t room = std::numeric_limits<int32_t>::max() - item.Count;
        item.Count += std::min(_dropModifier, room);
    }
    UpdateUI(type);
}

const engine::Object* Storage::PickupTemplate(size_t index) const {
    const engine::Object* pickup = index < _resources.size() ? _resources[index].get() : nullptr;
    if (pickup == nullptr) {
        engine::Log::Error("Storage on '" + gameObject().name() +
                           "': no pickup template for item " + std::to_string(index) +
                           "; the payment is skipped");
        return nullptr;
    }
    if (pickup->GetComponent<IPickup>() == nullptr) {
        engine::Log::Error("Storage on '" + gameObject().name() + "': pickup template '" +
                           pickup->name() + "' has no pickup component; the payment is skipped");
        return nullptr;
    }
    return pickup;
}

std::pair<Storage::IPickup*, int32_t> Storage::RemoveStack(ResourceType type, int32_t count) {
    // The cap per payment comes first and the stock limit later: a count of 5 with _multiplyDrop 3
    // wants 3, and an item holding 2 then gives 2.
    const int32_t wanted = count < 0 ? 0 : std::min(count, _multiplyDrop);
    for (size_t i = 0; i < _data.Items.size(); ++i) {
        Item& item = _data.Items[i];
        if (item.Type != type || item.Count < 1) continue;
        // Has to stay ahead of the haptic, the sound and the subtraction, so that an unusable
        // template costs the player no units and gives no feedback.
        const engine::Object* pickupTemplate = PickupTemplate(i);
        if (pickupTemplate == nullptr) return {nullptr, 0};
        if (Core::SoundManager::OnVibration()) {
            try {
                sdk::Haptics::Play(sdk::HapticTypes::SoftImpact);
            } catch (const std::exception& e) {
                Qorv::QorvCore::Scripts::Log::QorvLog::LogException(e);
            }
        }
        if (_dropResource) Core::SoundManager::PlaySound(_dropResource.get(), false);
        const int32_t taken = std::min(item.Count, wanted);
        item.Count -= taken;
        UpdateUI(type);
        const glm::vec3 position = transform().position() + glm::vec3(0.0f, kPickupHeight, 0.0f);
        engine::Object* pickup = Core::PoolManager::GetPool(pickupTemplate, position);
        return {pickup != nullptr ? pickup->GetComponent<IPickup>() : nullptr, taken};
    }
    return {nullptr, 0};
}

void Storage::UpdateUI(ResourceType type) {
    const ScoreManager* score = _score.get();
    if (score == nullptr) return;
    for (size_t i = 0; i < _data.Items.size(); ++i) {
        const Item& item = _data.Items[i];
        if (item.Type != type) continue;
        // Bar and text are tested separately for none, since CheckDesignerData lets a HUD with too
        // few entries through.
        engine::Object* bar = score->Bar(i);
        if (item.Count < 1) {
            if (bar != nullptr) bar->SetActive(false);
            continue;
        }
        if (bar != nullptr) bar->SetActive(true);
        if (engine::Text* text = score->Text(i))
            text->SetText(Core::Extension::ExtensionString::FormatNumber(item.Count));
    }
}

void Storage::SaveRestored() const {
    // Focus, pause and quit events can arrive before Init, when _data still has an empty item
    // list.
    if (initialised_) Save();
}

// Leaving the application may raise more than one of these events. Each save writes the whole
// stock, so a repeated one just stores the same text again.
void Storage::OnAppFocus(bool hasFocus) {
    if (!hasFocus) SaveRestored();
}

void Storage::OnAppPause(bool paused) {
    if (paused) SaveRestored();
}

void Storage::OnAppQuit() {
    SaveRestored();
}

}  // namespace Qorv_Rillwright::Scripts::Logic::Players
