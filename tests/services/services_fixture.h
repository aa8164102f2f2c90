#pragma once
// A fresh run for the platform services (tests/support/outside_services_test.h) with a booted
// empty scene, "Main" (and "Next" in the build list), in every run.
#include "tests/support/outside_services_test.h"

namespace servicestest {

class ServicesTest : public rwtest::OutsideServicesTest {
protected:
    ServicesTest() : OutsideServicesTest("rw-services") { BootEmptyScenes({"Main", "Next"}); }

    void Install() override {
        OutsideServicesTest::Install();
        BootEmptyScenes({"Main", "Next"});
    }
};

}  // namespace servicestest
