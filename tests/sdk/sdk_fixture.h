#pragma once
// A fresh run for the outside-service stand-ins: the asynchronous modules and the SDK module
// installed, a private persistent data folder, and every script and record reset.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/world.h"
#include "tests/support/engine_fixture.h"

namespace sdktest {

class SdkTest : public rwtest::EngineTest {
protected:
    SdkTest();
    ~SdkTest() override;

    // Ends this run and starts the next one over the same persistent data folder.
    void NewRun();
    const std::filesystem::path& folder() const { return folder_; }

private:
    void Install();
    std::filesystem::path folder_;
};

}  // namespace sdktest
