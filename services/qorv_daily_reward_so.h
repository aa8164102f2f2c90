#pragma once
// The abstract asset of one day's reward. A game derives its concrete rewards from it:
//
//     class CoinsReward : public QorvDailyRewardSo {
//         RW_ASSET_TYPE("CoinsReward")
//         int32_t coins = 0;
//         void GetReward() override {
//             QorvDailyRewardSo::GetReward();  // bookkeeping first: flag, then the UI
//             Wallet::Add(coins);
//         }
//         RW_FIELDS_BASE(CoinsReward, QorvDailyRewardSo, coins)
//     };
//     engine::RegisterFieldAssetType<CoinsReward>();  // from the game's registration function
//
// and lists the assets ({"type": "CoinsReward", "day": 1, "coins": 50}) in the settings asset.
//
// - `day` (designer-set, counted from 1) is the reward day the asset belongs to.
// - Received() is this day's flag, mirrored in the save store under
//   "qorv.zv.days_reward.day_<day>.received" (two assets of one day share the key). It is read
//   when the asset has been loaded (the asset's creation call, after its fields are read); a
//   derived type must therefore not declare OnAfterRestore of its own.
// - CanReceive() tells whether this day's reward can be taken now; the service sets it.
// - Registered reward components are held by weak handles: a destroyed one is skipped and
//   dropped. Registering a component twice keeps one entry.
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/data/field_asset.h"

class QorvDailyRewardInvolved;
class QorvDailyRewards;

class QorvDailyRewardSo : public engine::Asset {
public:
    static constexpr std::string_view kReceivedKeyPrefix = "qorv.zv.days_reward.day_";
    static constexpr std::string_view kReceivedKeySuffix = ".received";

    int32_t day = 0;

    bool Received() const { return _reseived; }
    bool CanReceive() const { return _canReceive; }
    // "qorv.zv.days_reward.day_{0}.received" with the day in decimal.
    static std::string ReceivedKey(int32_t day);
    std::string ReceivedKey() const { return ReceivedKey(day); }

    // The creation call: reads the received flag from the save store (false when absent).
    void OnCreated();
    void OnAfterRestore() { OnCreated(); }

    // Adds the component (once), binds it to this asset and lets it draw itself.
    void Register(QorvDailyRewardInvolved& involved);
    void UnRegister(QorvDailyRewardInvolved& involved);
    // Live registered components, in registration order.
    std::vector<QorvDailyRewardInvolved*> Involveds() const;

    // Marks the day received, then tells each registered component (OnReward) in registration
    // order. A component that throws is logged and the others are still told.
    virtual void GetReward();
    // Clears the received flag.
    void Reset();

    RW_FIELDS(QorvDailyRewardSo, day)

private:
    friend class QorvDailyRewards;
    // Saves the flag first, then keeps it.
    void SetReceived(bool value);
    void SetCanReceive(bool value) { _canReceive = value; }
    void PruneDead();

    std::vector<engine::Ref<QorvDailyRewardInvolved>> _involveds;
    bool _reseived = false;
    bool _canReceive = false;
};
