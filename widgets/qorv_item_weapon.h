#pragma once
// The weapon item and its statistics.
//
// - QorvWeaponsState::GetTextData(): "-" when the value is 0; otherwise prefix, the value with
//   one decimal ("0.0", half away from zero, in the current QorvCulture) and suffix, joined.
// - QorvItemWeapon::GetState(kind): the first statistic of that kind, or none.
// - Cp: Damage x (Accuracy / 60) in single precision, the fraction dropped (100 and 45 give 75).
//   A weapon lacking either statistic has a combat power of 0 and one error line names what is
//   missing; a result beyond the int range is held at its ends (not a number gives 0).
// - Init(inventory, ui): remembers both; when the cell is a weapon card, remembers it in
//   currentUiWeapon (none otherwise); shows the item's icon in the cell; and on a weapon card
//   shows the combat power, the level, the rarity colours and one star per rarity step (Common
//   one, Legendary four).
// Designer asset type "QorvItemWeapon": icons, rare, typeWeapons, level, weaponsStates.
#include <string>
#include <vector>

#include "engine/data/field_asset.h"
#include "widgets/qorv_item.h"

class QorvUiItemWeapons;

struct QorvWeaponsState {
    TypeStateWeapons typeStateWeapons = TypeStateWeapons::Damage;
    float valueState = 0.0f;
    engine::Ref<engine::Sprite> iconsState;
    std::string prefix;
    std::string suffix;

    std::string GetTextData() const;

    RW_FIELDS(QorvWeaponsState, typeStateWeapons, valueState, iconsState, prefix, suffix)
};

class QorvItemWeapon : public QorvItem {
    RW_ASSET_TYPE("QorvItemWeapon")

    TypeWeapons typeWeapons = TypeWeapons::Pistol;
    int32_t level = 1;
    std::vector<QorvWeaponsState> weaponsStates;
    engine::Ref<QorvUiItemWeapons> currentUiWeapon;

    int Cp() const;
    const QorvWeaponsState* GetState(TypeStateWeapons state) const;

    std::unique_ptr<QorvItem> Clone() const override;
    void Init(QorvInventory* inventory, QorvItemUI* ui) override;

    RW_FIELDS_BASE(QorvItemWeapon, QorvItem, typeWeapons, level, weaponsStates)
};
