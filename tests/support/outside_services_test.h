#pragma once
// A fresh run for code that talks to the outside-service stand-ins: every default module and the
// SDK module installed, a private persistent data folder, and every stand-in's script and record
// reset before the test and after it. NewRun() starts the next run over the same folder, with
// the SDK module again. Suites using it link `sdk`.
#include <string_view>

#include "sdk/app_review.h"
#include "sdk/cloud_services.h"
#include "sdk/platform.h"
#include "sdk/sdk_module.h"
#include "tests/support/data_folder_test.h"

namespace rwtest {

class OutsideServicesTest : public DataFolderTest {
protected:
    explicit OutsideServicesTest(std::string_view prefix) : DataFolderTest(prefix) {
        ResetOutside();
        sdk::InstallSdkModule(*world_);
    }
    ~OutsideServicesTest() override {
        world_.reset();
        ResetOutside();
    }

    void Install() override { sdk::InstallSdkModule(*world_); }

private:
    static void ResetOutside() {
        sdk::CloudServices::Reset();
        sdk::ReviewManager::Reset();
        sdk::Platform::Reset();
    }
};

}  // namespace rwtest
