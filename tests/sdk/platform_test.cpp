/*
 * Checks the URL opener against a table of addresses, and the haptics player against a scripted
 * failure. Both keep static state that outlives a test, so the code resets it before acting and
 * again afterwards. What the call returned or threw is then compared with what was recorded.
 */
#include <gtest/gtest.h>

#include "sdk/haptics.h"
#include "sdk/url_opener.h"
#include "tests/support/case_name.h"
#include "tests/support/engine_fixture.h"

namespace {

struct UrlCase {
    const char* url;
    bool allowed;
};

class UrlTable : public rwtest::EngineTest, public ::testing::WithParamInterface<UrlCase> {
protected:
    void TearDown() override { sdk::Url::Reset(); }
};

TEST_P(UrlTable, OnlyAllowedSchemesReachTheOpener) {
    sdk::Url::Reset();
    EXPECT_EQ(sdk::Url::Open(GetParam().url), GetParam().allowed);
    auto* recorder = sdk::Url::Recorder();
    ASSERT_NE(recorder, nullptr);
    // A refused address must leave no trace in the recorder and log exactly one error, while an
    // accepted one gives one entry and no error.
    EXPECT_EQ(recorder->opened.size(), GetParam().allowed ? 1u : 0u);
    EXPECT_EQ(log().ErrorCount(), GetParam().allowed ? 0u : 1u);
}

// The upper-case HTTP row expects schemes to match whatever their case. The row with a line break
// is refused although its scheme is an allowed one.
INSTANTIATE_TEST_SUITE_P(
    Url, UrlTable,
    ::testing::Values(UrlCase{"market://details?id=com.qorv.rillwright", true},
                      UrlCase{"https://example.org/privacy", true},
                      UrlCase{"HTTP://example.org", true},
                      UrlCase{"itms-apps://itunes.apple.com/app/id?action=write-review", true},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                      UrlCase{"https://example.org/\nsecond-line", false},
                      UrlCase{"no-scheme", false}, UrlCase{"", false}),
    [](const auto& info) { return rwtest::CaseName(info.param.url); });

TEST(HapticsTest, RecordsPlaysAndThrowsWhenScripted) {
    sdk::Haptics::Reset();
    sdk::Haptics::Play(sdk::HapticTypes::LightImpact);
    // The scripted failure covers one call: Success throws and goes unrecorded, and SoftImpact
    // plays again.
    sdk::Haptics::FailNext();
    EXPECT_THROW(sdk::Haptics::Play(sdk::HapticTypes::Success), std::runtime_error);
    sdk::Haptics::Play(sdk::HapticTypes::SoftImpact);
    EXPECT_EQ(sdk::Haptics::played(),
              (std::vector<sdk::HapticTypes>{sdk::HapticTypes::LightImpact,
                                             sdk::HapticTypes::SoftImpact}));
    sdk::Haptics::Reset();
}

}  // namespace
