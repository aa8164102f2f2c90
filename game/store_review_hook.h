#pragma once
// The level start's way to the store's review prompt. The prompt's service lives with the other
// platform services, which link the game; they fill this hook when their types are registered,
// so the game never links them back.
//
// - Set(request): the call that asks for a review (none: the hook is emptied).
// - Ask(): runs the request; without one it writes one warning line and returns false.
// Process-wide, like the type registrations that fill it. Main thread only.
#include <functional>

namespace Qorv_Rillwright::Scripts {

class StoreReviewHook {
public:
    using Request = std::function<void()>;

    static void Set(Request request);
    static bool IsSet();
    static bool Ask();
};

}  // namespace Qorv_Rillwright::Scripts
