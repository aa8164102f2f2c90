#pragma once
// An Xvfb server of the test's own, for tests that open real windows. Start() launches it on
// a free display number (Xvfb picks one and reports it) and sets DISPLAY; the server ends with
// the object. When Xvfb cannot start, Start() says why, and the tests skip with that reason.
#include <string>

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

}  // namespace windowtest
