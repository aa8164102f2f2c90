// Rillwright. Where a display is present the game opens a window (app/front_end.h) and runs in
// real time until the window is closed (or for --seconds, when given); elsewhere, or with
// --headless, it runs on simulated time for --seconds. Either way it starts up from the content
// folder, prints the core and loader states and the splash's progress texts as they change,
// and exits with status 1 when an error was logged. --screenshot writes the picture of the
// last frame to a PNG file. The wall clock is the machine's unless --wall-clock fixes it
// (app/wall_clock.h). SIGINT and SIGTERM end the run early through the same quit path, as
// closing the window does.
//
// With --autoplay N the bot of autoplay/ plays N levels: one line per level start, part built and
// level end; the run ends once the game has moved on from the Nth level, with status 0 when no
// error line was logged. A level that takes longer than --level-timeout seconds of game time (and
// a given --seconds that runs out first) ends the run with the last observed state and status 1.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include <unistd.h>

#include <CLI/CLI.hpp>

#include "app/application_boot.h"
#include "app/front_end.h"
#include "app/quit_signals.h"
#include "app/wall_clock.h"
#include "autoplay/bot.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/base/world.h"
#include "shell/bootstrap/qorv_game_core.h"
#include "shell/bootstrap/qorv_loader.h"

namespace {

using Qorv::QorvCore::Scripts::Core::QorvGameCore;
using Qorv::QorvCore::Scripts::Core::QorvLoader;

// Takes the first usable of XDG_DATA_HOME, HOME and the temporary folder. An empty variable counts
// as unset, because joining onto it would give a path relative to the working directory.
std::string DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (std::filesystem::path(xdg) / "rillwright").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (std::filesystem::path(home) / ".local/share/rillwright").string();
    return (std::filesystem::temp_directory_path() / "rillwright").string();
}

// Simulated time is a 64-bit count of microseconds: a run must end well before it overflows
// (this bound is about 290,000 years).
constexpr double kMaxSeconds = 9.2e12;

// Finite numbers in [low, high]; NaN compares false with everything, so it fails too.
CLI::Validator FiniteRange(double low, double high) {
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            double value = 0;
            if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) ||
                !(value >= low && value <= high))
                return "must be a finite number from " + std::to_string(low) + " to " +
                       std::to_string(high);
            return {};
        },
        "FINITE in [" + std::to_string(low) + ", " + std::to_string(high) + "]");
}

// Creates the save folder; false after one error line when it cannot be had.
bool PrepareDataFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error && !std::filesystem::is_directory(folder, error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (!error) return true;
    engine::Log::Error("Cannot use the data folder " + folder.string() + ": " + error.message());
    return false;
}

// The process's resident memory (0 where the system does not tell).
long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Prints the progress texts the loader hands to its receivers.
engine::StartupModule ProgressPrinter() {
    engine::StartupModule module;
    module.name = "HeadlessProgressPrinter";
    // The receiver is added when this hook is called, not when the module is built.
    module.register_at_startup = [] {
        QorvLoader::AppendUpdateStateLoader(
            [](const std::string& text) { std::cout << "progress: " << text << "\n"; });
    };
    return module;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Rillwright"};
    double seconds = 3.0;
    double frame_ms = 1000.0 / 60.0;
    std::string content = RW_CONTENT_DIR;
    std::string data = DefaultDataFolder();
    uint32_t seed = 1;
    std::string wall_clock;
    int autoplay_levels = 0;
    double level_timeout = 600.0;
    rillwright::FrontEndOptions front_options;
    std::string size =
        std::to_string(front_options.width) + "x" + std::to_string(front_options.height);
    app.add_option("--seconds", seconds,
                   "Seconds to run (headless: simulated, 3 by default; in a window: until it "
                   "is closed unless given)")
        ->check(FiniteRange(0.0, kMaxSeconds));
    app.add_option("--frame-ms", frame_ms,
                   "Frame length in milliseconds (in a window, given: a fixed step instead of "
                   "the wall clock)")
        ->check(FiniteRange(1.0, 1000.0));
    app.add_flag("--headless", front_options.headless,
                 "Run without a window even where a display is present");
    app.add_option("--screenshot", front_options.screenshot,
                   "Write the picture of the last frame (at --seconds) to this PNG file");
    app.add_option("--size", size, "Picture size in pixels: the window's and the screenshot's")
        ->check(CLI::Validator(
            [](const std::string& text) {
                int w = 0, h = 0;
                return rillwright::ParsePictureSize(text, w, h)
                           ? std::string()
                           : "expected WIDTHxHEIGHT, each from 16 to 4096";
            },
            "WIDTHxHEIGHT"));
    app.add_option("--content", content, "Designer data folder");
    app.add_option("--data", data, "Save folder (the persistent data path)");
    app.add_option("--seed", seed, "Seed of the random source");
    app.add_option("--wall-clock", wall_clock,
                   "Fix the wall clock for a reproducible run: it starts at this UTC instant "
                   "(YYYY-MM-DDTHH:MM:SSZ) and advances with simulated time")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return rillwright::ParseWallClockStart(text)
                           ? std::string()
                           : "expected a UTC instant such as 2026-01-01T00:00:00Z";
            },
            "UTC-INSTANT"));
    app.add_option("--autoplay", autoplay_levels,
                   "Let the bot play this many levels, then end (status 1 on a time-out)")
        ->check(CLI::Range(1, 1000000));
    bool report_memory = false;
    app.add_flag("--report-memory", report_memory,
                 "With --autoplay: print the resident memory once each level is played");
    app.add_option("--level-timeout", level_timeout,
                   "With --autoplay: simulated seconds a level may take before the run fails")
        ->check(FiniteRange(1.0, kMaxSeconds));
    CLI11_PARSE(app, argc, argv);
    const bool seconds_given = app.count("--seconds") > 0;
    const bool frame_fixed = app.count("--frame-ms") > 0;
    front_options.size_given = app.count("--size") > 0;
    rillwright::ParsePictureSize(size, front_options.width, front_options.height);
    engine::Time::SetWallClock(rillwright::ApplicationWallClock(
        wall_clock.empty() ? std::nullopt : rillwright::ParseWallClockStart(wall_clock)));

    if (!PrepareDataFolder(data)) return 1;
    // Whoever reads the state lines through a pipe sees each as it happens.
    std::cout << std::unitbuf;
    auto errors = std::make_shared<engine::CapturingLogSink>();
    engine::Log::AddSink(errors);
    rillwright::InstallQuitSignals();

    engine::World world;
    rillwright::BootApplication(world, {content, data, seed, {ProgressPrinter()}});
    rillwright::FrontEnd front(front_options);
    front.Start(world);

    auto core_state = QorvGameCore::State();
    std::cout << "core state: " << QorvGameCore::ToString(core_state) << "\n";
    auto loader_state = QorvLoader::QorvLoaderState::Unknown;
    // Designers place the loader in a scene: look for it once after each scene load rather than
    // searching the world every frame.
    engine::Ref<QorvLoader> loader_ref;
    bool look_for_loader = true;
    world.sceneLoaded().Add([&](engine::Scene*, engine::LoadSceneMode) { look_for_loader = true; });
    const auto frame_us = static_cast<int64_t>(frame_ms * 1000.0);
    const bool autoplay = autoplay_levels > 0;
    // A window runs until it is closed and the bot until it has played, unless a time is given (a
    // window also stops for a screenshot at --seconds).
    const bool until_closed =
        front.windowed() && !seconds_given && front_options.screenshot.empty();
    const auto until_us = until_closed || (autoplay && !seconds_given)
                              ? std::numeric_limits<int64_t>::max()
                              : static_cast<int64_t>(seconds * 1e6);
    std::optional<rillwright::autoplay::Bot> bot;
    if (autoplay)
        bot.emplace([](const std::string& line) { std::cout << "autoplay: " << line << "\n"; });
    const auto level_timeout_us = static_cast<int64_t>(level_timeout * 1e6);
    int64_t level_since_us = 0;
    int levels_started = 0;
    bool timed_out = false;
    bool played = false;
    bool window_closed = false;
    while (!world.hasQuit() && !rillwright::QuitSignalled()) {
        if (engine::Time::unscaledTimeUs() >= until_us) {
            timed_out = autoplay;
            break;
        }
        if (bot) {
            bot->Step();
            if (bot->levelsStarted() != levels_started) {
                levels_started = bot->levelsStarted();
                level_since_us = engine::Time::unscaledTimeUs();
                if (report_memory && levels_started > 1)
                    std::cout << "autoplay: resident memory after level " << levels_started - 1
                              << ": " << ResidentKilobytes() << " kB\n";
            }
            // Finished once the game has moved on from the last level to play.
            if (bot->levelsEnded() >= autoplay_levels && levels_started > autoplay_levels) {
                played = true;
                break;
            }
            if (engine::Time::unscaledTimeUs() - level_since_us > level_timeout_us) {
                timed_out = true;
                break;
            }
        }
        const int64_t delta_us = front.NextDelta(frame_us, frame_fixed);
        if (!front.PumpEvents(world)) {
            window_closed = true;
            break;
        }
        world.Step(delta_us);
        if (QorvGameCore::State() != core_state) {
            core_state = QorvGameCore::State();
            std::cout << "core state: " << QorvGameCore::ToString(core_state) << "\n";
        }
        if (look_for_loader && !loader_ref) loader_ref = world.FindFirstOfType<QorvLoader>(true);
        look_for_loader = false;
        if (auto* loader = loader_ref.get()) {
            if (loader->State() != loader_state) {
                loader_state = loader->State();
                std::cout << "loader state: " << QorvLoader::ToString(loader_state) << " (frame "
                          << engine::Time::frameCount() << ")\n";
            }
        }
        front.ShowFrame(engine::Time::unscaledTimeUs() >= until_us);
    }
    std::cout << "open scenes:";
    for (auto* scene : world.openScenes())
        std::cout << " '" << scene->name() << "'";
    std::cout << "\nran " << engine::Time::frameCount() << " frames, "
              << engine::Time::unscaledTime() << " s\n";
    if (const int signal = rillwright::QuitSignalled())
        std::cout << "quit requested by signal " << signal << "\n";
    if (played) std::cout << "autoplay: played " << autoplay_levels << " level(s)\n";
    if (timed_out) std::cout << "autoplay: timed out; " << bot->Describe() << "\n";
    if (window_closed) std::cout << "quit requested by closing the window\n";
    front.Finish();
    world.RequestQuit();
    world.Step(frame_us);
    const size_t error_count = errors->ErrorCount();
    engine::Log::RemoveSink(errors);
    if (error_count > 0) std::cout << error_count << " error line(s) logged\n";
    const bool failed = error_count > 0 || timed_out || (autoplay && !played);
    return failed ? 1 : 0;
}
