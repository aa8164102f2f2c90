#include <iostream>

#include <CLI/CLI.hpp>

#include "engine/base/log.h"
#include "engine/base/world.h"
#include "engine/engine_modules.h"

int main(int argc, char** argv) {
    CLI::App app{"Rillwright"};
    int frames = 120;
    app.add_option("--frames", frames, "Frames to run headless");
    CLI11_PARSE(app, argc, argv);

    auto errors = std::make_shared<engine::CapturingLogSink>();
    engine::Log::AddSink(errors);
    engine::World world;
    engine::InstallDefaultModules(world);
    world.SetBuildList({"Boot"});
    world.RegisterSceneBuilder("Boot", [](engine::Scene&) {
        engine::Object::Create("Main Camera");
        return true;
    });
    world.Boot({});
    for (auto* scene : world.openScenes())
        std::cout << "loaded scene '" << scene->name() << "' with " << scene->rootCount()
                  << " objects\n";
    world.RunFrames(frames);
    std::cout << "ran " << engine::Time::frameCount() << " frames\n";
    return errors->ErrorCount() == 0 ? 0 : 1;
}
