/*
 * Gives each SDK test a private temporary folder and freshly reset services. The constructor
 * resets them before it installs the modules into the world. The destructor drops the world first,
 * then resets the services and deletes the folder.
 */
#include "tests/sdk/sdk_fixture.h"

#include <cstdlib>
#include <system_error>

#include "engine/async/async_modules.h"
#include "engine/save/persistent_data.h"
#include "sdk/app_review.h"
#include "sdk/cloud_services.h"
#include "sdk/platform.h"
#include "sdk/sdk_module.h"

namespace sdktest {
namespace {

void ResetOutside() {
    sdk::CloudServices::Reset();
    sdk::ReviewManager::Reset();
    sdk::Platform::Reset();
}

}  // namespace

SdkTest::SdkTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rw-sdk-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern;
    engine::PersistentData::SetFolder(folder_);
    ResetOutside();
    Install();
}

SdkTest::~SdkTest() {
    world_.reset();
    ResetOutside();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

// ResetOutside is not called and folder_ is kept, so files written by the earlier run are there
// for the next.
void SdkTest::NewRun() {
    world_.reset();
    world_ = std::make_unique<engine::World>();
    Install();
}

void SdkTest::Install() {
    engine::InstallAsyncModules(*world_);
    sdk::InstallSdkModule(*world_);
}

}  // namespace sdktest
