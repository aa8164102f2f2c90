#pragma once
// A fresh world per test over a private persistent data folder, for suites above the engine
// (every default module installed, as in EngineTest).
// - NewRun(): ends this run and starts the next one over the same folder, as a restart of the
//   application does; the hook Install() runs for every world, the first one included.
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/base/world.h"
#include "engine/engine_modules.h"
#include "engine/save/persistent_data.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace rwtest {

class DataFolderTest : public EngineTest {
protected:
    explicit DataFolderTest(std::string_view prefix = "rw-data") : folder_(prefix) {
        engine::PersistentData::SetFolder(folder_.path());
    }
    ~DataFolderTest() override { world_.reset(); }

    const std::filesystem::path& folder() const { return folder_.path(); }

    void NewRun() {
        world_.reset();
        world_ = std::make_unique<engine::World>();
        engine::InstallDefaultModules(*world_);
        engine::PersistentData::SetFolder(folder_.path());
        Install();
    }

    // What every world of the test gets besides the default modules; the derived fixture's
    // constructor calls it for the first world.
    virtual void Install() {}

private:
    TempFolder folder_;
};

}  // namespace rwtest
