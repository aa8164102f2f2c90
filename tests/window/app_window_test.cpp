// The executable as a person starts it on a desktop: it opens a window, and its screenshot,
// read back from the window, is the splash a person sees ("Загрузка..." under the logo); the
// same run headless writes the same picture; without a display it runs headless by itself.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/display/png_file.h"
#include "tests/support/temp_folder.h"
#include "tests/window/virtual_display.h"

extern char** environ;

namespace windowtest {
namespace {

namespace fs = std::filesystem;

struct AppRun {
    int status = -1;
    std::string out;
};

// Starts the executable with `args`, its output into `folder`/out.txt; `display` empty: no
// DISPLAY at all. The process id, or -1.
pid_t StartApp(const std::vector<std::string>& args, const std::string& display,
               const fs::path& folder) {
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0) env_text.push_back(*e);
    if (!display.empty()) env_text.push_back("DISPLAY=" + display);
    std::vector<char*> env;
    for (auto& e : env_text)
        env.push_back(e.data());
    env.push_back(nullptr);
    std::vector<std::string> argv_text{RW_APP};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_text)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out_path = (folder / "out.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, RW_APP, &actions, nullptr, argv.data(), env.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string Output(const fs::path& folder) {
    std::ifstream in(folder / "out.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

AppRun WaitForApp(pid_t pid, const fs::path& folder) {
    AppRun run;
    if (pid > 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    run.out = Output(folder);
    return run;
}

AppRun RunApp(const std::vector<std::string>& args, const std::string& display,
              const fs::path& folder) {
    return WaitForApp(StartApp(args, display, folder), folder);
}

class AppWindow : public ::testing::Test {
protected:
    // One second of start-up on fixed steps, the screenshot into `shot`, from an empty save
    // folder of its own.
    std::vector<std::string> Args(const std::string& shot, const std::string& data) {
        fs::create_directories(folder / data);
        return {"--seconds",    "1",
                "--frame-ms",   "16.667",
                "--seed",       "1",
                "--wall-clock", "2026-01-01T00:00:00Z",
                "--data",       (folder / data).string(),
                "--screenshot", (folder / shot).string()};
    }
    engine::Framebuffer Read(const std::string& shot) {
        engine::Framebuffer picture;
        std::string error;
        EXPECT_TRUE(engine::ReadPng((folder / shot).string(), picture, error)) << error;
        return picture;
    }

    rwtest::TempFolder temp_{"rw-window"};
    const fs::path folder = temp_.path();
};

TEST_F(AppWindow, TheWindowShowsTheSplashAndTheHeadlessRunTheSamePicture) {
    RW_SHARED_DISPLAY_OR_END(display);
    const AppRun windowed = RunApp(Args("window.png", "a"), display->name(), folder);
    ASSERT_EQ(windowed.status, 0) << windowed.out;
    EXPECT_NE(windowed.out.find("window: 540x960"), std::string::npos) << windowed.out;
    EXPECT_NE(windowed.out.find("(window)"), std::string::npos) << windowed.out;
    std::vector<std::string> headless_args = Args("headless.png", "b");
    headless_args.push_back("--headless");
    const AppRun headless = RunApp(headless_args, display->name(), folder);
    ASSERT_EQ(headless.status, 0) << headless.out;
    EXPECT_EQ(headless.out.find("window:"), std::string::npos) << headless.out;

    const engine::Framebuffer shown = Read("window.png"), drawn = Read("headless.png");
    ASSERT_EQ(shown.width(), 540);
    ASSERT_EQ(shown.height(), 960);
    ASSERT_EQ(drawn.width(), shown.width());
    ASSERT_EQ(drawn.height(), shown.height());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (!(shown.at(x, y) == drawn.at(x, y))) ++differing;
    EXPECT_EQ(differing, 0);

    // The splash's background (#1B3A4B) fills the corners; its loading text is lit.
    for (auto [x, y] : {std::pair{3, 3}, std::pair{536, 3}, std::pair{3, 956}})
        EXPECT_EQ(shown.at(x, y), (engine::PixelRGBA{0x1B, 0x3A, 0x4B, 255})) << x << ", " << y;
    int lit = 0;
    for (int y = 60; y < 100; ++y)  // the text's rect: 80 px tall, 160 px up from the bottom
        for (int x = 50; x < 490; ++x)
            if (shown.at(x, y).r > 150) ++lit;
    EXPECT_GT(lit, 50) << "no progress text on the splash";
}

TEST_F(AppWindow, ARunEndedEarlyStillWritesTheScreenshotFromTheWindow) {
    RW_SHARED_DISPLAY_OR_END(display);
    std::vector<std::string> args = Args("early.png", "a");
    args[1] = "600";  // --seconds: far beyond the run, which a quit signal ends
    const pid_t pid = StartApp(args, display->name(), folder);
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 600 && Output(folder).find("core state:") == std::string::npos; ++i)
        ::usleep(100000);
    ::kill(pid, SIGTERM);
    const AppRun run = WaitForApp(pid, folder);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("quit requested by signal"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("(window)"), std::string::npos) << run.out;
    EXPECT_EQ(Read("early.png").width(), 540);
}

TEST_F(AppWindow, WithoutADisplayItRunsHeadlessAndStillWritesTheScreenshot) {
    const AppRun run = RunApp(Args("shot.png", "a"), "", folder);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("running headless"), std::string::npos) << run.out;
    EXPECT_EQ(Read("shot.png").width(), 540);
}

TEST_F(AppWindow, AScreenshotThatCannotBeWrittenFailsTheRun) {
    std::vector<std::string> args = Args("missing/shot.png", "a");
    args.push_back("--headless");
    const AppRun run = RunApp(args, "", folder);
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("missing/shot.png"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace windowtest
