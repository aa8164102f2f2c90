#pragma once
// A fresh run for the outside-service stand-ins (tests/support/outside_services_test.h).
#include "tests/support/outside_services_test.h"

namespace sdktest {

class SdkTest : public rwtest::OutsideServicesTest {
protected:
    SdkTest() : OutsideServicesTest("rw-sdk") {}
};

}  // namespace sdktest
