/*
 * Keeps a chest's remaining time and its cell's label in step. Update() goes through
 * SetTimeSecondOpening, so each tick also rewrites the label.
 */
#include "widgets/qorv_chest.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/base/qorv_log.h"
#include "engine/base/world.h"
#include "widgets/qorv_chest_ui.h"
#include "widgets/qorv_text_format.h"

namespace {

using Qorv::QorvCore::Scripts::Log::QorvLog;

constexpr int64_t kTicksPerMillisecond = 10'000;
constexpr double kMaxMilliseconds = 922'337'203'685'477.0;  // the span range, in whole ms

}  // namespace

void QorvChest::SetTimeSecondOpening(float value) {
    timeSecondOpening = value;
    QorvChestUI* cell = currentUiElement.get();
    if (!cell) return;
    cell->SetTimer(value > 0.0f ? DateType(value) : std::string(kOpenText));
}

void QorvChest::Use() {
    if (timeSecondOpening <= 0.0f) {
        QorvLog::Log(name(), "Use items");
        if (QorvChestUI* cell = currentUiElement.get()) engine::Destroy(&cell->gameObject());
    } else {
        QorvLog::Log(name(), "Dont out Time");
    }
}

std::string QorvChest::DateType(float seconds) {
    if (std::isnan(seconds)) return QorvFormatTimeSpanConstant(0);
    double millis = static_cast<double>(seconds) * 1000.0;
    // The cast below drops the fraction, so adding half first rounds away from zero: 0.0015 s is
    // 1.5, then 2.0, giving 2 ms.
    millis += millis >= 0.0 ? 0.5 : -0.5;
    // Must come before the cast: a double outside the int64_t range has no defined result, and the
    // tick product could overflow.
    millis = std::clamp(millis, -kMaxMilliseconds, kMaxMilliseconds);
    return QorvFormatTimeSpanConstant(static_cast<int64_t>(millis) * kTicksPerMillisecond);
}

std::unique_ptr<QorvChest> QorvChest::Clone() const {
    auto copy = std::make_unique<QorvChest>(*this);
    // The copied handle still points at the original's cell, which the copy would otherwise
    // relabel or destroy.
    copy->currentUiElement = nullptr;
    return copy;
}
