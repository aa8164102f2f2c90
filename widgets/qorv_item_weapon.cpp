/*
 * Turns a weapon's designer statistics into display text and one combat power figure, and fills
 * the cell that shows the weapon. Cp() finds its inputs through GetState(), and Init() pushes the
 * result to the card once, so the card shows the values held at that moment.
 */
#include "widgets/qorv_item_weapon.h"

#include <cmath>
#include <limits>

#include "core/base/qorv_log.h"
#include "widgets/qorv_text_format.h"
#include "widgets/qorv_ui_item_weapons.h"

namespace {

using Qorv::QorvCore::Scripts::Log::QorvLog;

// Casting a float outside the int range is undefined, so both ends are handled before the cast.
// NaN fails both comparisons and needs its own test first.
int TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

std::string QorvWeaponsState::GetTextData() const {
    // Only an exact zero gives the dash: 0.04 passes this test and shows as "0.0" between prefix
    // and suffix.
    if (valueState == 0.0f) return "-";
    if (!std::isfinite(valueState)) return prefix + QorvFormat("{0}", {valueState}) + suffix;
    return prefix + QorvFormatCustom(valueState, "0.0") + suffix;
}

const QorvWeaponsState* QorvItemWeapon::GetState(TypeStateWeapons state) const {
    for (const QorvWeaponsState& s : weaponsStates)
        if (s.typeStateWeapons == state) return &s;
    // A found pointer leads into weaponsStates, so it must not be kept across changes to that
    // vector.
    return nullptr;
}

int QorvItemWeapon::Cp() const {
    const QorvWeaponsState* damage = GetState(TypeStateWeapons::Damage);
    const QorvWeaponsState* accuracy = GetState(TypeStateWeapons::Accuracy);
    if (!damage || !accuracy) {
        QorvLog::LogError(name(), std::string("the weapon has no ") +
                                      (damage ? "Accuracy" : "Damage") +
                                      " statistic; its combat power is 0");
        return 0;
    }
    const float cp = damage->valueState * (accuracy->valueState / 60.0f);
    return TruncateToInt(cp);
}

std::unique_ptr<QorvItem> QorvItemWeapon::Clone() const {
    auto copy = std::make_unique<QorvItemWeapon>(*this);
    // The copy constructor also copied the original's run-time links; clearing them leaves the
    // copy unattached until its own Init().
    copy->CurrentInventory = nullptr;
    copy->CurrentUi = nullptr;
    copy->currentUiWeapon = nullptr;
    return copy;
}

void QorvItemWeapon::Init(QorvInventory* inventory, QorvItemUI* ui) {
    QorvItem::Init(inventory, ui);
    QorvUiItemWeapons* card = dynamic_cast<QorvUiItemWeapons*>(ui);
    currentUiWeapon = card;
    if (ui) ui->SetIcons(icons.get());
    if (!card) return;
    card->SetCp(Cp());
    card->SetLevelValue(level);
    card->SetColorRare(rare);
    // The card lights stars up to and including this index, so Common passes 0 and still shows
    // one.
    card->SetCountStars(static_cast<int>(rare));
}
