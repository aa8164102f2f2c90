#pragma once
// A fresh run for the platform services: every default module and the SDK module, a private
// persistent data folder, the outside-service stand-ins reset, and a booted empty scene.
#include <filesystem>

#include "tests/support/engine_fixture.h"

namespace servicestest {

class ServicesTest : public rwtest::EngineTest {
protected:
    ServicesTest();
    ~ServicesTest() override;

    // Ends this run and starts the next one over the same persistent data folder.
    void NewRun();
    const std::filesystem::path& folder() const { return folder_; }

private:
    void Start();
    std::filesystem::path folder_;
};

}  // namespace servicestest
