// The executable run headless, as a user runs it: refused arguments end it at once with a clear
// message, and SIGINT/SIGTERM end it through the quit path.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/save/save_document.h"
#include "tests/engine/save/save_test_support.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Outcome {
    int status = 0;
    std::string out;
    std::string err;
};

// Starts the executable with `args`; stdout and stderr are read through pipes.
class Child {
public:
    explicit Child(const std::vector<std::string>& args) {
        if (::pipe(out_) != 0 || ::pipe(err_) != 0) throw std::runtime_error("pipe failed");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out_[1], 1);
            ::dup2(err_[1], 2);
            for (int fd : {out_[0], out_[1], err_[0], err_[1]})
                ::close(fd);
            std::vector<char*> argv{const_cast<char*>(RW_APP)};
            for (const auto& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(RW_APP, argv.data());
            ::_exit(127);
        }
        ::close(out_[1]);
        ::close(err_[1]);
    }
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(out_[0]);
        ::close(err_[0]);
    }

    // Reads until stdout holds `text`, both streams end, or the deadline passes.
    bool ReadUntil(const std::string& text, std::chrono::seconds limit) {
        const auto deadline = Clock::now() + limit;
        bool out_open = true, err_open = true;
        while ((out_open || err_open) && Clock::now() < deadline) {
            if (!text.empty() && run_.out.find(text) != std::string::npos) return true;
            pollfd fds[2] = {{out_[0], POLLIN, 0}, {err_[0], POLLIN, 0}};
            if (::poll(fds, 2, 100) <= 0) continue;
            out_open = out_open && Drain(fds[0], run_.out);
            err_open = err_open && Drain(fds[1], run_.err);
        }
        return !text.empty() && run_.out.find(text) != std::string::npos;
    }

    void Signal(int signal) { ::kill(pid_, signal); }

    // Waits for the end (killing it after `limit`) and returns what it did.
    Outcome Finish(std::chrono::seconds limit) {
        const auto deadline = Clock::now() + limit;
        ReadUntil("", limit);
        // The streams close as the process ends; its exit status follows a moment later.
        pid_t ended = 0;
        while ((ended = ::waitpid(pid_, &run_.status, WNOHANG)) == 0 && Clock::now() < deadline)
            ::usleep(1000);
        if (ended == 0) {
            ADD_FAILURE() << "still running after " << limit.count() << " s; killed";
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &run_.status, 0);
        }
        pid_ = -1;
        return run_;
    }

private:
    static bool Drain(const pollfd& fd, std::string& into) {
        if (!(fd.revents & (POLLIN | POLLHUP))) return true;
        char buffer[4096];
        const ssize_t count = ::read(fd.fd, buffer, sizeof buffer);
        if (count <= 0) return false;
        into.append(buffer, static_cast<size_t>(count));
        return true;
    }

    int out_[2]{-1, -1};
    int err_[2]{-1, -1};
    pid_t pid_ = -1;
    Outcome run_;
};

size_t LineCount(const std::string& text) {
    size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

class HeadlessRun : public ::testing::Test {
protected:
    fs::path Data() const { return folder_.path() / "data"; }
    rwtest::TempFolder folder_;
};

struct RefusedCase {
    std::string name;
    std::vector<std::string> args;  // "@" stands for a plain file in the test folder
    int status;                     // the exit status
    size_t stderr_lines;
};

class RefusedArguments : public HeadlessRun, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedArguments, EndAtOnceWithAMessage) {
    const fs::path file = folder_.path() / "plain-file";
    std::ofstream(file) << "not a folder";
    std::vector<std::string> args;
    if (GetParam().args.front() != "--data") args = {"--data", Data().string()};
    for (std::string arg : GetParam().args) {
        if (arg.starts_with("@")) arg = file.string() + arg.substr(1);
        args.push_back(arg);
    }
    Child child(args);
    const Outcome run = child.Finish(std::chrono::seconds(60));
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status) << "\n"
                                       << run.err;
    EXPECT_EQ(WEXITSTATUS(run.status), GetParam().status) << run.err;
    EXPECT_EQ(LineCount(run.err), GetParam().stderr_lines) << run.err;
    EXPECT_EQ(run.out.find("core state"), std::string::npos) << "nothing may run:\n" << run.out;
}

// CLI11 refuses a value with its message and the usual hint below it, and its own status.
constexpr int kRefusedValue = 105;

INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusedArguments,
    ::testing::Values(RefusedCase{"DataNamesAFile", {"--data", "@"}, 1, 1},
                      RefusedCase{"DataCannotBeCreated", {"--data", "@/sub"}, 1, 1},
                      RefusedCase{"FrameMsNaN", {"--frame-ms", "nan"}, kRefusedValue, 2},
                      RefusedCase{"FrameMsInfinite", {"--frame-ms", "inf"}, kRefusedValue, 2},
                      RefusedCase{"SecondsNaN", {"--seconds", "nan"}, kRefusedValue, 2},
                      RefusedCase{"SecondsInfinite", {"--seconds", "inf"}, kRefusedValue, 2},
                      RefusedCase{
                          "SecondsBeyondTheTimeCounter", {"--seconds", "1e300"}, kRefusedValue, 2},
                      RefusedCase{"SecondsNegative", {"--seconds", "-1"}, kRefusedValue, 2}),
    [](const auto& info) { return info.param.name; });

class QuitSignal : public HeadlessRun, public ::testing::WithParamInterface<int> {};

TEST_P(QuitSignal, GoesThroughTheQuitPath) {
    Child child({"--seconds", "1000000", "--data", Data().string()});
    ASSERT_TRUE(child.ReadUntil("core state: LoadedAllSystems", std::chrono::seconds(60)));
    child.Signal(GetParam());
    const Outcome run = child.Finish(std::chrono::seconds(60));
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status);
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    EXPECT_NE(run.out.find("quit requested by signal " + std::to_string(GetParam())),
              std::string::npos)
        << run.out;
    // The time in the app is saved at quit (and at no point of this run before).
    const auto prefs = engine::ParseSaveDocument(rwtest::ReadFile(Data() / "prefs.json"));
    ASSERT_TRUE(prefs);
    EXPECT_TRUE(prefs->contains("com.qorv.core.analytics.time_in_app"));
}

// The bot through the executable's own option: one line per level start, part built and level
// end, and status 0 once the level is played; a level that cannot be played within its time ends
// the run with the last state seen and status 1.
TEST_F(HeadlessRun, AutoplayPrintsEachLevelStepAndEndsOnceTheLevelsArePlayed) {
    Child child({"--autoplay", "1", "--seed", "5", "--data", Data().string()});
    const Outcome run = child.Finish(std::chrono::seconds(240));
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status);
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    std::vector<std::string> lines;
    for (size_t at = run.out.find("autoplay: "); at != std::string::npos;
         at = run.out.find("autoplay: ", at + 1))
        lines.push_back(run.out.substr(at, run.out.find('\n', at) - at));
    ASSERT_EQ(lines.size(), 7u) << run.out;
    EXPECT_EQ(lines[0], "autoplay: level 1 started: Level01");
    for (size_t i = 1; i <= 3; ++i)
        EXPECT_TRUE(lines[i].starts_with("autoplay: level 1 part built: ")) << lines[i];
    EXPECT_EQ(lines[4], "autoplay: level 1 ended");
    EXPECT_EQ(lines[5], "autoplay: level 2 started: Level02");
    EXPECT_EQ(lines[6], "autoplay: played 1 level(s)");
}

TEST_F(HeadlessRun, AutoplayTimesOutWithTheLastStateSeen) {
    Child child({"--autoplay", "1", "--level-timeout", "4", "--data", Data().string()});
    const Outcome run = child.Finish(std::chrono::seconds(120));
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status);
    EXPECT_EQ(WEXITSTATUS(run.status), 1) << run.out << run.err;
    EXPECT_NE(run.out.find("autoplay: timed out; levels started 1, ended 0; level 1 (Level01)"),
              std::string::npos)
        << run.out;
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) {
                             return info.param == SIGINT ? "SIGINT" : "SIGTERM";
                         });

}  // namespace
