/*
 * Checks how the publisher SDK's component is found or created and how its reports are recorded.
 * The call record and the scripted throws are static state in DefaultAnalytics, so the fixture
 * resets them before and after each test, while the components live in the run's world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/object.h"
#include "sdk/drav_fjorn_sdk.h"
#include "tests/sdk/sdk_fixture.h"

namespace {

using sdk::DefaultAnalytics;
using sdk::DravFjornSdk;

class DravFjornSdkTest : public sdktest::SdkTest {
protected:
    DravFjornSdkTest() { DefaultAnalytics::Reset(); }
    ~DravFjornSdkTest() override { DefaultAnalytics::Reset(); }
};

TEST_F(DravFjornSdkTest, InstanceFindsThePlacedComponentOrCreatesOne) {
    DravFjornSdk* created = DravFjornSdk::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->gameObject().name(), "DravFjornSdk");
    // The second lookup finds the same object, and the record tells the two apart:
    // "Instance:created" and then "Instance".
    EXPECT_EQ(DravFjornSdk::Instance(), created);
    EXPECT_EQ(DefaultAnalytics::Calls(),
              (std::vector<std::string>{"Instance:created", "Instance"}));

    // A new run drops the created object, so the component placed by hand is the one to be found,
    // and no second one appears.
    NewRun();
    auto* placed = engine::Object::Create("publisher")->AddComponent<DravFjornSdk>();
    EXPECT_EQ(DravFjornSdk::Instance(), placed);
    EXPECT_EQ(world().FindAllOfType<DravFjornSdk>().size(), 1u);
}

TEST_F(DravFjornSdkTest, ReportsAreRecordedInOrderAndFailuresAreScriptable) {
    DefaultAnalytics::LevelStarted(3);
    DefaultAnalytics::MainMenuLoaded();
    DefaultAnalytics::GameplayStarted();
    // A call that throws is still recorded, which is why "LevelFailed()" is listed twice below:
    // once for the throw and once for the retry.
    DefaultAnalytics::ThrowOnNext(sdk::PublisherCall::LevelFailed);
    EXPECT_THROW(DefaultAnalytics::LevelFailed(), sdk::PublisherSdkException);
    DefaultAnalytics::LevelFailed();
    EXPECT_EQ(DefaultAnalytics::Calls(),
              (std::vector<std::string>{"LevelStarted(3)", "MainMenuLoaded()", "GameplayStarted()",
                                        "LevelFailed()", "LevelFailed()"}));
    DefaultAnalytics::ThrowOnNext(sdk::PublisherCall::Instance);
    EXPECT_THROW(DravFjornSdk::Instance(), sdk::PublisherSdkException);
}

}  // namespace
