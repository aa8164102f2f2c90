/*
 * Checks what the platform registrations set up: a start-up action, component types found by name,
 * and a singleton made on first read. The shared fixture supplies a reset platform, and a test
 * boots a world only where it needs one.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/base/qorv_singleton.h"
#include "engine/base/object.h"
#include "engine/data/component_types.h"
#include "services/qorv_ios14.h"
#include "services/qorv_mobile.h"
#include "services/qorv_platform_stubs_registration.h"
#include "shell/bootstrap/qorv_loader.h"
#include "tests/services/platform_stubs_fixture.h"

namespace {

using Loader = ::Qorv::QorvCore::Scripts::Core::QorvLoader;

using QorvMobileTest = rwtest::PlatformStubsTest;

TEST_F(QorvMobileTest, JoinsTheFirstPriorityListWithASilentAction) {
    Boot({QorvMobileStartupModule()});
    const auto& list = Loader::SystemsInitializeFuncListFirstPriority();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);

    // Boot may log lines and create components of its own, so the log is emptied and the
    // components counted just before the list runs. The action must change neither, nor take
    // itself off the list.
    log().Clear();
    const size_t components = world().FindAllOfType<engine::Component>(true).size();
    ::Qorv::QorvCore::Scripts::Core::RunGuarded(list);
    EXPECT_TRUE(log().Lines().empty());
    EXPECT_EQ(world().FindAllOfType<engine::Component>(true).size(), components);
    EXPECT_EQ(list->size(), 1u);
}

using PlatformStubTypesTest = rwtest::PlatformStubsTest;

TEST_F(PlatformStubTypesTest, DesignerTypesAreRegisteredByTheirNames) {
    RegisterPlatformStubTypes();
    for (const char* name : {"QorvAndroidExit", "QorvIos14", "AppTrackingTransparencyExample"}) {
        auto entry = engine::ComponentTypes::Find(name);
        ASSERT_TRUE(entry) << name;
        EXPECT_EQ(entry->full_name, name);
    }
}

TEST_F(PlatformStubTypesTest, ReadingTheIos14InstanceCreatesTheUsualSingletonObject) {
    Boot();
    // HasInstance only asks, while Instance creates the object when there is none, so this check
    // has to come first.
    EXPECT_FALSE(QorvIos14::HasInstance());
    QorvIos14* instance = QorvIos14::Instance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->gameObject().name(), "[Qorv] QorvIos14");
    EXPECT_EQ(QorvIos14::Instance(), instance);
}

}  // namespace
