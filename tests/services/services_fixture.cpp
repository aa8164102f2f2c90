/*
 * Boots an engine world with the SDK module and two empty scenes, over a private temporary folder.
 * The constructor points persistent data at that folder and resets the outside services before
 * Start boots. NewRun replaces only the world and resets neither, so what one run saved is there
 * for the next.
 */
#include "tests/services/services_fixture.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/engine_modules.h"
#include "engine/save/persistent_data.h"
#include "sdk/app_review.h"
#include "sdk/cloud_services.h"
#include "sdk/platform.h"
#include "sdk/sdk_module.h"

namespace servicestest {
namespace {

void ResetOutside() {
    sdk::CloudServices::Reset();
    sdk::ReviewManager::Reset();
    sdk::Platform::Reset();
}

}  // namespace

ServicesTest::ServicesTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rw-services-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern;
    engine::PersistentData::SetFolder(folder_);
    ResetOutside();
    Start();
}

ServicesTest::~ServicesTest() {
    // The world goes first, while its data folder and the service state are still in place.
    world_.reset();
    ResetOutside();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void ServicesTest::NewRun() {
    world_.reset();
    world_ = std::make_unique<engine::World>();
    engine::InstallDefaultModules(*world_);
    Start();
}

void ServicesTest::Start() {
    sdk::InstallSdkModule(*world_);
    world_->SetBuildList({"Main", "Next"});
    world_->RegisterSceneBuilder("Main", [](engine::Scene&) { return true; });
    world_->RegisterSceneBuilder("Next", [](engine::Scene&) { return true; });
    world_->Boot({});
}

}  // namespace servicestest
