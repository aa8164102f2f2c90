#pragma once
// A booted world with one empty scene, a private save folder and the platform reset to its
// defaults before and after each test.
#include <filesystem>
#include <vector>

#include "engine/base/world.h"
#include "tests/support/engine_fixture.h"

namespace rwtest {

class PlatformStubsTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void Boot(const std::vector<engine::StartupModule>& modules = {});

    std::filesystem::path folder_;
};

}  // namespace rwtest
