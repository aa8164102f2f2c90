/*
 * Appends one action to the loader's after-analytics list; when it runs, it keeps the publisher
 * SDK's object alive and reparents it.
 */
#include "analytics_providers/qorv_drav_service.h"

#include "core/base/qorv_root_for_singletons.h"
#include "sdk/drav_fjorn_sdk.h"
#include "shell/bootstrap/qorv_loader.h"

void QorvDravService::RegisterAtStartup() {
    // Function-local static, so the action is built on the first call and later calls pass the
    // same object.
    static const ::Qorv::QorvCore::Scripts::Core::LoaderAction action = &AdoptPublisherSdk;
    ::Qorv::QorvCore::Scripts::Core::QorvLoader::AppendAfterAnalytics(action);
}

void QorvDravService::AdoptPublisherSdk() {
    sdk::DravFjornSdk* publisher = sdk::DravFjornSdk::Instance();
    engine::World::Current().MakePersistent(publisher->gameObject());
    publisher->transform().SetParent(
        ::Qorv::QorvCore::Scripts::Patterns::QorvRootForSingletons::Instance(), true);
}

engine::StartupModule QorvDravServiceStartupModule() {
    return {"QorvDravService", &QorvDravService::RegisterAtStartup, {}, {}, {}, {}};
}
