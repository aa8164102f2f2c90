#include "services/qorv_mobile.h"

#include <functional>

#include "core/base/qorv_log.h"
#include "shell/bootstrap/qorv_loader.h"

namespace {

struct QorvMobileStatics {
    std::function<void()> startup_action;
};

const std::function<void()>& StartupAction() {
    // The action is kept in the current world's statics, so it is built on the first call and
    // later calls return the same object.
    auto& action = engine::World::Current().Statics<QorvMobileStatics>().startup_action;
    // A std::function that holds nothing tests false, which marks the first call.
    if (!action) {
        action = [] {
            QorvMobile::Log("Mobile services package starting...");
            QorvMobile::Log("Mobile services package started");
        };
    }
    return action;
}

}  // namespace

void QorvMobile::RegisterAtStartup() {
    Log("RegisterAtStartup");
    Qorv::QorvCore::Scripts::Core::QorvLoader::AppendFirstPriority(StartupAction());
}

void QorvMobile::Log(std::string_view message) {
    Qorv::QorvCore::Scripts::Log::QorvLog::Log(kLogSystem, message);
}

engine::StartupModule QorvMobileStartupModule() {
    engine::StartupModule module;
    module.name = "QorvMobile";
    module.register_at_startup = &QorvMobile::RegisterAtStartup;
    return module;
}
