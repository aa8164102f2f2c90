#pragma once
// The application started as the executable starts it: its own start-up table and type
// registrations (startup_table.h) on a designer-data folder, a save folder and a seed. The
// executable, the tests that let the bot play and the benchmarks all boot through here, so
// each runs the same game.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/world.h"

namespace rillwright {

struct ApplicationBoot {
    std::string content_root;
    std::string data_folder;  // the save folder
    uint32_t seed = 1;        // of the default random source
    // Modules after the table (the executable's progress printer).
    std::vector<engine::StartupModule> extra_modules;
};

// Runs the start-up stages on `world` up to its first frame.
void BootApplication(engine::World& world, const ApplicationBoot& boot);

}  // namespace rillwright
