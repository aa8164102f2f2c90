/*
 * Prepares a private content folder, save folder and reset SDK state for each settings test, and
 * restores the shared state afterwards. SetUp installs the SDK module but leaves booting to the
 * test, so assets can be written first. A helper lets a test wait until background work has
 * reached the main thread's scheduler.
 */
#include "tests/shell/game_settings/game_settings_fixture.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/async/task_scheduler.h"
#include "engine/data/content.h"
#include "engine/save/persistent_data.h"
#include "sdk/cloud_services.h"
#include "sdk/platform.h"
#include "sdk/sdk_module.h"
#include "shell/game_settings/qorv_game_settings_registration.h"

namespace settingstest {

void GameSettingsTest::SetUp() {
    std::filesystem::create_directories(folder_ / "content" / "assets");
    engine::Content::SetRoot((folder_ / "content").string());
    engine::PersistentData::SetFolder((folder_ / "data").string());
    sdk::CloudServices::Reset();
    sdk::Platform::Reset();
    Qorv::QorvCore::Scripts::GameSettings::RegisterGameSettingsTypes();
    sdk::InstallSdkModule(world());
}

void GameSettingsTest::TearDown() {
    // The world goes first, while the folders and SDK state it was using are still in place.
    world_.reset();
    // An empty handler drops one a test may have installed, which could refer to locals that no
    // longer exist.
    engine::Tasks::SetUnobservedExceptionHandler({});
    sdk::CloudServices::Reset();
    sdk::Platform::Reset();
    engine::Content::SetRoot("content");
}

void GameSettingsTest::WriteAsset(const std::string& name, const std::string& text) {
    // The stream creates no folders; it relies on SetUp having made content/assets.
    std::ofstream(folder_ / "content" / "assets" / (name + ".json"), std::ios::binary) << text;
}

size_t GameSettingsTest::ErrorLinesEqualTo(const std::string& text) const {
    size_t n = 0;
    for (const std::string& line : log_->Texts(engine::LogLevel::Error))
        n += line == text;
    return n;
}

bool GameSettingsTest::WaitForWorkerHandOver() {
    engine::TaskScheduler* scheduler = engine::TaskScheduler::Current();
    // With no current scheduler there is nothing to wait for, so this fails at once instead of
    // using up the time limit.
    if (!scheduler) return false;
    // A safety cap only: the worker normally posts within microseconds.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (scheduler->queue()->size() == 0 && scheduler->waitingCount() == 0) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::yield();
    }
    return true;
}

std::filesystem::path ShippedContent() {
#ifdef RW_CONTENT_DIR
    return RW_CONTENT_DIR;
#else
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
           "content";
#endif
}

}  // namespace settingstest
