/*
 * Holds one callback for the whole process and runs it on request.
 */
#include "game/store_review_hook.h"

#include "engine/base/log.h"

namespace Qorv_Rillwright::Scripts {

namespace {
// The local static is built on first use, so Set works even when called during another file's
// static initialisation.
StoreReviewHook::Request& Stored() {
    static StoreReviewHook::Request request;
    return request;
}
}  // namespace

void StoreReviewHook::Set(Request request) {
    Stored() = std::move(request);
}

bool StoreReviewHook::IsSet() {
    return static_cast<bool>(Stored());
}

bool StoreReviewHook::Ask() {
    if (!Stored()) {
        engine::Log::Warning("No store review service is registered; no review is asked for");
        return false;
    }
    Stored()();
    return true;
}

}  // namespace Qorv_Rillwright::Scripts
