#pragma once
// An analytics provider: forwards the kinds of record its outside service takes to that service.
//
// A provider subscribes to QorvAnalytics::OnLogEvent as soon as it is constructed (its factory
// runs in the loader's analytics state), so it receives every event whether or not Initialize
// ever starts its service. Initialize is called once, by QorvAnalyticsApplication::Initialize,
// with `root` = the application-analytics component (may be none while the application quits).
// It starts the outside service only when ShouldStartService holds for the provider's switches;
// otherwise it returns at once and the provider stays subscribed.
#include "engine/base/component.h"

namespace Qorv::QorvCore::Scripts::GameAnalytics {

class IAnalyticsProvider {
public:
    virtual ~IAnalyticsProvider() = default;

    virtual void Initialize(bool consent, engine::Component* root) = 0;

    // The start rule every provider follows: consent given, the provider's main switch on, and
    // either not running inside the engine's editor or the provider's editor switch on.
    static bool ShouldStartService(bool consent, bool main_switch, bool in_editor,
                                   bool editor_switch) {
        return consent && main_switch && (!in_editor || editor_switch);
    }
};

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics
