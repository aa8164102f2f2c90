#pragma once
// An Xvfb server of the test's own, for tests that open real windows. Start() launches it on
// a free display number (Xvfb picks one and reports it) and sets DISPLAY; the server ends with
// the object. When Xvfb cannot start, Start() says why, and the tests skip with that reason;
// where RW_REQUIRE_WINDOW_TESTS is set (CI sets it) they fail instead, so a machine that lost
// its Xvfb cannot pass the window tests by skipping them.
#include <string>

#include <gtest/gtest.h>

#include <sys/types.h>

namespace windowtest {

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Start(std::string& why);
    const std::string& name() const { return name_; }  // ":N"

private:
    pid_t pid_ = -1;
    std::string name_;
};

// One server for the whole test program, started on first use.
VirtualDisplay* SharedDisplay(std::string& why);

bool WindowTestsRequired();

}  // namespace windowtest

// In a test body or SetUp: the shared display, or the test ends (skipped, or failed where the
// window tests are required).
#define RW_SHARED_DISPLAY_OR_END(display)                                               \
    std::string display##_why;                                                          \
    ::windowtest::VirtualDisplay* display = ::windowtest::SharedDisplay(display##_why); \
    if (!display) {                                                                     \
        if (::windowtest::WindowTestsRequired()) FAIL() << display##_why;               \
        GTEST_SKIP() << display##_why;                                                  \
    }
