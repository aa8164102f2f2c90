#pragma once
// A booted world with one empty scene, a private save folder and the platform reset to its
// defaults before and after each test.
#include <vector>

#include "engine/base/world.h"
#include "tests/support/data_folder_test.h"

namespace rwtest {

class PlatformStubsTest : public DataFolderTest {
protected:
    PlatformStubsTest() : DataFolderTest("rw-platform") {}

    void SetUp() override;
    void TearDown() override;
    void Boot(const std::vector<engine::StartupModule>& modules = {});
};

}  // namespace rwtest
