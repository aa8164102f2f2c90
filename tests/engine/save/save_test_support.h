#pragma once
// A fresh temporary folder per test (tests/support/temp_folder.h) and a capturing log, for the
// save tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include "engine/base/log.h"
#include "tests/support/temp_folder.h"

namespace rwtest {

using rwtest::ReadFile;
using rwtest::TempFolder;
using rwtest::WriteFile;

// File names in `folder`, sorted.
inline std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // Throws if the folder doesn't exist. The iteration order is unspecified, hence the sort.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Names in `folder` that start with `prefix`, sorted.
inline std::vector<std::string> FileNamesStartingWith(const std::filesystem::path& folder,
                                                      std::string_view prefix) {
    std::vector<std::string> names;
    for (auto& name : FileNames(folder))
        if (name.starts_with(prefix)) names.push_back(name);
    return names;
}

// While alive, no new file descriptor can be opened (every open fails with "too many open
// files"): the soft limit is lowered to the lowest free descriptor number.
class NoFreeDescriptors {
public:
    NoFreeDescriptors() {
        if (::getrlimit(RLIMIT_NOFILE, &saved_) != 0) throw std::runtime_error("getrlimit failed");
        const int lowest_free = ::dup(0);
        if (lowest_free < 0) throw std::runtime_error("dup failed");
        ::close(lowest_free);
        rlimit lowered = saved_;
        lowered.rlim_cur = static_cast<rlim_t>(lowest_free);
        if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0) throw std::runtime_error("setrlimit failed");
    }
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;
    ~NoFreeDescriptors() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Log::AddSink(log_);
    }
    void TearDown() override {
        engine::Log::RemoveSink(log_);
        engine::Log::SetStderrEnabled(true);
    }

    const std::filesystem::path& folder() const { return folder_.path(); }
    std::vector<std::string> Errors() const { return log_->Texts(engine::LogLevel::Error); }

    TempFolder folder_;
    std::shared_ptr<engine::CapturingLogSink> log_ = std::make_shared<engine::CapturingLogSink>();
};

}  // namespace rwtest
