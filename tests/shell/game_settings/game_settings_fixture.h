#pragma once
// A fresh run for the game-settings tests: a private content folder (designer data) and
// persistent data folder, the settings types registered, the SDK module installed and the
// cloud client's scripts reset.
#include <filesystem>
#include <string>

#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace settingstest {

class GameSettingsTest : public rwtest::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes <content>/assets/<name>.json.
    void WriteAsset(const std::string& name, const std::string& text);
    // Error lines equal to `text`.
    size_t ErrorLinesEqualTo(const std::string& text) const;
    // Blocks until a flow that moved to a worker has handed a frame-loop wait back to the main
    // thread (posted or already taken over); false if that never happens.
    bool WaitForWorkerHandOver();

    rwtest::TempFolder temp_{"rw-settings"};
    const std::filesystem::path folder_ = temp_.path();
};

// The repository's own content folder.
std::filesystem::path ShippedContent();

}  // namespace settingstest
