/*
 * Prepares a world with a single scene, Main, whose builder adds nothing, over a temporary save
 * folder. SetUp does not boot the world; the test calls Boot itself, with startup modules if it
 * needs them. TearDown drops the world before resetting the platform and deleting the folder.
 */
#include "tests/services/platform_stubs_fixture.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/save/persistent_data.h"
#include "sdk/platform.h"

namespace rwtest {

void PlatformStubsTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rw-platform-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    engine::PersistentData::SetFolder(folder_);
    sdk::Platform::Reset();
    world().SetBuildList({"Main"});
    world().RegisterSceneBuilder("Main", [](engine::Scene&) { return true; });
}

void PlatformStubsTest::TearDown() {
    world_.reset();
    sdk::Platform::Reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void PlatformStubsTest::Boot(const std::vector<engine::StartupModule>& modules) {
    world().Boot(modules);
}

}  // namespace rwtest
