#pragma once
// A reward chest that opens after a waiting time (designer asset type "QorvChest": icons,
// timeSecondOpening, default 10 s). Lists hold copies made with Clone().
// - SetTimeSecondOpening(value): stores it; then, while the chest's cell is alive, its label
//   shows DateType(value) when value > 0 and "Open" otherwise.
// - IsOutTime(): the time is at or below 0.
// - Use(): an opened chest destroys its cell's object (the chest itself stays where it is
//   held); a chest still counting does nothing.
// - Update(): lowers the time by 1.
// - DateType(seconds): the span of `seconds` rounded to the millisecond (half away from zero) in
//   the constant form: 10 gives "00:00:10", 90 061 gives "1.01:01:01", 9.5 gives
//   "00:00:09.5000000". Total: not a number gives "00:00:00" and values beyond the span range
//   are held at its ends.
#include <memory>
#include <string>

#include "engine/base/handle.h"
#include "engine/data/field_asset.h"
#include "engine/render/sprite.h"

class QorvChestUI;

class QorvChest : public engine::Asset {
    RW_ASSET_TYPE("QorvChest")

    static constexpr std::string_view kOpenText = "Open";

    engine::Ref<engine::Sprite> icons;
    float timeSecondOpening = 10.0f;
    engine::Ref<QorvChestUI> currentUiElement;

    float TimeSecondOpening() const { return timeSecondOpening; }
    void SetTimeSecondOpening(float value);
    bool IsOutTime() const { return timeSecondOpening <= 0.0f; }
    void Use();
    void SetTargetUI(QorvChestUI* chestUI) { currentUiElement = chestUI; }
    void Update() { SetTimeSecondOpening(timeSecondOpening - 1.0f); }
    static std::string DateType(float seconds);

    // An independent copy with the same designer fields and no cell.
    std::unique_ptr<QorvChest> Clone() const;

    RW_FIELDS(QorvChest, icons, timeSecondOpening)
};
