/*
 * Forks an Xvfb child, reads the display number it reports through a pipe, and points DISPLAY at
 * it. SharedDisplay makes one attempt per process and keeps either the running server or the
 * reason for the failure, so later callers get the same answer without waiting again.
 */
#include "tests/window/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace windowtest {

VirtualDisplay::~VirtualDisplay() {
    // Before Start() and after a failed fork pid_ is -1, and kill() with -1 would signal every
    // process this one may signal.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool VirtualDisplay::Start(std::string& why) {
    int fds[2];
    if (::pipe(fds) != 0) {
        why = "no pipe for Xvfb";
        return false;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        // The server ends with the test program even when the program dies without cleaning up.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1100x24",
                 "-nolisten", "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The parent's write end is closed by now, so a child that exits early gives end of file and
    // ends the loop at once. The 15 seconds apply to each byte, not to the whole number.
    while (::poll(&p, 1, 15000) > 0) {
        char c;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
        why = "Xvfb could not start (is Debian's xvfb installed? scripts/deps installs it)";
        return false;
    }
    name_ = ":" + number;
    ::setenv("DISPLAY", name_.c_str(), 1);
    return true;
}

VirtualDisplay* SharedDisplay(std::string& why) {
    static std::unique_ptr<VirtualDisplay> display;
    static bool tried = false;
    static std::string reason;
    if (!tried) {
        // Set before the attempt, so a failed start is not repeated by every later test.
        tried = true;
        auto started = std::make_unique<VirtualDisplay>();
        if (started->Start(reason)) display = std::move(started);
    }
    why = reason;
    return display.get();
}

bool WindowTestsRequired() {
    const char* value = std::getenv("RW_REQUIRE_WINDOW_TESTS");
    return value && *value && std::string(value) != "0";
}

}  // namespace windowtest
