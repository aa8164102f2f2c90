/*
 * Exercises the Facebook client through its start, its refusals and its event record. Init answers
 * in a later frame, and events are delivered only once that answer has come. The client is static,
 * so the fixture resets it around each test and supplies test credentials that Init() reads back
 * from the settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/facebook.h"
#include "tests/sdk/sdk_fixture.h"

namespace {

using sdk::Facebook;

class FacebookClientTest : public sdktest::SdkTest {
protected:
    FacebookClientTest() {
        Facebook::Reset();
        Facebook::SetSettings({"test-app-id", "test-client-token"});
    }
    ~FacebookClientTest() override { Facebook::Reset(); }

    void Init() {
        const sdk::FacebookSettings& s = Facebook::Settings();
        // The completion callback captures this, so it must not outlive the fixture.
        Facebook::Init(s.appId, s.clientToken, s.cookie, s.logging, s.status, s.xfbml,
                       s.frictionlessRequests, std::nullopt, "en_US", {},
                       [this] { ++completions_; });
    }
    int completions_ = 0;
};

TEST_F(FacebookClientTest, TheStartCompletesOnTheMainThreadInALaterFrame) {
    Init();
    EXPECT_FALSE(Facebook::IsInitialized());
    EXPECT_EQ(completions_, 0);
    Frame();
    EXPECT_TRUE(Facebook::IsInitialized());
    EXPECT_EQ(completions_, 1);
    // Further frames must not raise the completion again.
    Frames(3);
    EXPECT_EQ(completions_, 1);
}

TEST_F(FacebookClientTest, LatencyAndHangingStartsAreScriptable) {
    Facebook::SetInitLatencyFrames(3);
    Init();
    Frames(2);
    EXPECT_FALSE(Facebook::IsInitialized());
    Frame();
    EXPECT_TRUE(Facebook::IsInitialized());

    // The fixture object survives a new run, so completions_ keeps the 1 from the first start. The
    // hanging start adds nothing, and the final count is still 1.
    NewRun();
    Facebook::SetStartHangs(true);
    Init();
    Frames(10);
    EXPECT_FALSE(Facebook::IsInitialized());
    EXPECT_EQ(completions_, 1);
}

TEST_F(FacebookClientTest, InitRefusesMissingCredentialsAndScriptedFailures) {
    // An empty client token makes Init throw at once. Neither this nor the scripted throw counts
    // as a start, so the last Init is accepted and not ignored as a second one.
    Facebook::SetSettings({"test-app-id", ""});
    EXPECT_THROW(Init(), sdk::FacebookException);
    Facebook::SetSettings({"test-app-id", "test-client-token"});
    Facebook::ThrowOnNext(sdk::FacebookCall::Init);
    EXPECT_THROW(Init(), sdk::FacebookException);
    Frame();
    EXPECT_FALSE(Facebook::IsInitialized());
    Init();
    Frame();
    EXPECT_TRUE(Facebook::IsInitialized());
}

TEST_F(FacebookClientTest, ASecondInitIsIgnored) {
    Init();
    // The second call comes while the first is still pending. It raises no completion of its own
    // and leaves a warning.
    Init();
    Frames(2);
    EXPECT_EQ(completions_, 1);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "Init ignored"));
}

TEST_F(FacebookClientTest, CallsBeforeTheStartAreRefusedAndLaterOnesDelivered) {
    Facebook::ActivateApp();
    Init();
    Frame();
    Facebook::ActivateApp();
    Facebook::LogAppEvent("fb_mobile_level_achieved", std::nullopt,
                          {{"fb_level", std::string("")}, {"fb_success", 1}});
    EXPECT_EQ(Facebook::DeliveredEvents(),
              (std::vector<std::string>{
                  "ActivateApp()",
                  "LogAppEvent(fb_mobile_level_achieved, none, {fb_level=\"\", fb_success=1})"}));
    // The early ActivateApp stays in the full call list, marked as undelivered, and is not sent
    // later when the start completes.
    EXPECT_FALSE(Facebook::Calls().front().delivered);
}

TEST_F(FacebookClientTest, NeitherTheTokenNorTheAppIdIsEverPrintedOrDescribed) {
    Init();
    Facebook::ActivateApp();
    Frame();
    for (const auto& record : Facebook::Calls()) {
        EXPECT_EQ(record.Text().find("test-client-token"), std::string::npos);
        EXPECT_EQ(record.Text().find("test-app-id"), std::string::npos);
    }
    for (const auto& line : log().Lines())
        EXPECT_EQ(line.text.find("test-client-token"), std::string::npos);
    // The text of the Init record names the locale and leaves the credentials out.
    EXPECT_EQ(Facebook::Calls().front().Text(), "Init(locale=en_US)");
}

}  // namespace
