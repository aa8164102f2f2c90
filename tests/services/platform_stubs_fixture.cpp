/*
 * Resets the static platform state around each test, dropping the world first so its teardown
 * still sees the test's platform.
 */
#include "tests/services/platform_stubs_fixture.h"

#include "sdk/platform.h"

namespace rwtest {

void PlatformStubsTest::SetUp() {
    sdk::Platform::Reset();
}

void PlatformStubsTest::TearDown() {
    world_.reset();
    sdk::Platform::Reset();
}

void PlatformStubsTest::Boot(const std::vector<engine::StartupModule>& modules) {
    BootEmptyScenes({"Main"}, modules);
}

}  // namespace rwtest
