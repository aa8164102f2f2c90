/*
 * Drives the rate-us flow from designer data to the link it opens. WriteReview writes a five-star
 * window, its group and the settings, then builds the windows. Tap clicks a star's button, whose
 * bound operation lights the row and passes the rating on. Opened then reads the recorded links,
 * StarRow the sprites, and the log any error. The platform is shared state, so a test that depends
 * on it sets it before the rating is given.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "sdk/platform.h"
#include "sdk/url_opener.h"
#include "shell/ui/qorv_review.h"
#include "shell/ui/qorv_ui_window_review.h"
#include "tests/shell/ui/qorv_ui_fixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace uitest {
namespace {

using Qorv::QorvCore::QorvReview;
using Qorv::QorvCore::QorvUiWindowReview;
using sdk::RuntimePlatform;

// Returns a copy of the recorded links, in the order they were opened. The fixture resets sdk::Url
// before each test, so nothing carries over from an earlier one.
std::vector<std::string> Opened() {
    return sdk::Url::Recorder()->opened;
}

class ReviewTest : public UiManagerTest {
protected:
    // The "Review" group with a window of five star buttons bound to ShowEnabledStar(n).
    void WriteReview(const std::string& settings_extra) {
        // `settings_extra` is pasted in straight after the settings' group list, so it has to be
        // empty or begin with a comma.
        WriteCanvas();
        for (const char* t : {"Lit", "Unlit"})
            Write(std::string("assets/") + t + "Texture.json",
                  R"js({"type": "Texture2D", "width": 2, "height": 2, "color": [1, 1, 1]})js");
        Write("assets/Lit.json", R"js({"type": "Sprite", "texture": "LitTexture"})js");
        Write("assets/Unlit.json", R"js({"type": "Sprite", "texture": "UnlitTexture"})js");
        std::string stars, ids;
        // Star i gets Image id 10 + i and a button that calls ShowEnabledStar(i) on id 1, the
        // window component. Star 3 thus has image 13 and argument 3.
        for (int i = 1; i <= 5; ++i) {
            const std::string n = std::to_string(i);
            stars += R"js(, {"name": "Star)js" + n + R"js(", "components": [
                {"type": "RectTransform"}, {"type": "Image", "id": )js" +
                     std::to_string(10 + i) +
                     R"js(}, {"type": "Button", "fields": {"onClick": [
                  {"target": 1, "operation": "ShowEnabledStar", "arg": )js" +
                     n + "}]}}]}";
            // Builds "11, 12, 13, 14, 15" with no leading comma, because the list opens its array.
            // The `stars` pieces do start with a comma, as they follow the Title child.
            ids += (i == 1 ? "" : ", ") + std::to_string(10 + i);
        }
        Write("templates/ReviewWindow.json",
              R"js({"components": [{"type": "RectTransform"},
            {"type": "QorvUiWindowReview", "id": 1, "fields": {"stars": [)js" +
                  ids +
                  R"js(], "starEnabled": "Lit", "starDisable": "Unlit"}}],
          "children": [{"name": "Title", "components": [{"type": "RectTransform"}]})js" +
                  stars + "]}");
        Write("assets/ReviewStars.json",
              R"js({"type": "QorvUiWindow", "prefabWindow": "ReviewWindow"})js");
        // The second argument is the group name that ShowReview looks for. Without a group called
        // "Review" it logs an error and opens nothing.
        WriteGroup("Review", "Review", {"ReviewStars"});
        WriteSettings({"Review"}, settings_extra);
        StartManager()->InitWindows();
    }

    // InitWindow hands back the object already built by WriteReview, so repeated calls reach the
    // same window and its current state. Usable only after WriteReview.
    engine::Object& ReviewWindow() { return *Window("ReviewStars")->InitWindow(); }
    QorvUiWindowReview& Stars() { return *ReviewWindow().GetComponent<QorvUiWindowReview>(); }
    // "*" for a lit star, "." for an unlit one.
    std::string StarRow() {
        // A star showing neither sprite becomes '?', which no expected row contains, so a wrong or
        // missing sprite fails the comparison instead of passing as unlit.
        std::string row;
        for (const auto& star : Stars().stars)
            row += star->sprite() == Stars().starEnabled.get()   ? '*'
                   : star->sprite() == Stars().starDisable.get() ? '.'
                                                                 : '?';
        return row;
    }
    // Goes through Button::Click, so the binding written in the template is exercised as well as
    // the handler. Stars are numbered from 1, as in their object names.
    void Tap(int star) {
        ReviewWindow()
            .transform()
            .Find("Star" + std::to_string(star))
            ->gameObject()
            .GetComponent<engine::Button>()
            ->Click();
    }
};

TEST_F(ReviewTest, ShowingTheWindowUnlightsEveryStarAndOpensNothing) {
    WriteReview(R"js(, "websiteUrl": "https://example.org/rate")js");
    EXPECT_EQ(StarRow(), ".....") << "reset when built";
    QorvReview::ShowReview();
    EXPECT_TRUE(ReviewWindow().activeSelf());
    Tap(3);
    EXPECT_EQ(StarRow(), "***..");
    // Hiding and showing the object again must clear the three stars lit by the tap, so the reset
    // is tied to activation and not just to the first build.
    ReviewWindow().SetActive(false);
    ReviewWindow().SetActive(true);
    EXPECT_EQ(StarRow(), ".....");
    // Exactly one link, from the tap: neither of the two showings opened anything.
    EXPECT_THAT(Opened(), ElementsAre("https://example.org/rate"));
    EXPECT_EQ(log().ErrorCount(), 0u);
}

// One tap and its outcome. `lit` uses StarRow's signs, an empty `opened` means no link may be
// opened, and a null `error` means the log must hold no errors.
struct RatingCase {
    const char* label;
    RuntimePlatform platform;
    std::string settings_extra;
    int star;
    std::string lit;
    std::vector<std::string> opened;
    const char* error;  // fragment of the one expected error line, or none
};

class RatingTest : public ReviewTest, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(RatingTest, ATapLightsTheStarsAndActsOnTheRating) {
    const RatingCase& c = GetParam();
    // Platform and application id are set ahead of the tap, since a high rating picks its store
    // link from them.
    sdk::Platform::SetPlatform(c.platform);
    sdk::Platform::SetApplicationId("com.example.rill");
    WriteReview(c.settings_extra);
    QorvReview::ShowReview();
    Tap(c.star);
    // The row is checked in the failing cases too: the stars light up even when no link can be
    // opened.
    EXPECT_EQ(StarRow(), c.lit);
    EXPECT_THAT(Opened(), ElementsAreArray(c.opened));
    if (c.error) {
        // The exact count catches a second report of the same problem, which the text search alone
        // would miss.
        EXPECT_EQ(log().ErrorCount(), 1u);
        EXPECT_TRUE(log().Contains(engine::LogLevel::Error, c.error));
    } else {
        EXPECT_EQ(log().ErrorCount(), 0u);
    }
}

// Starts with a comma because it continues the settings object after its group list.
const std::string kLinks = R"js(, "websiteUrl": "https://example.org/rate", "iosAppId": "1234")js";

// Ratings 1 to 3 open the website on either phone platform, while 4 and 5 go to the platform's
// store. The Android link is made from the application id and needs no setting; the iOS link needs
// `iosAppId` to be a number, so "12?x=1" is reported and never reaches a link. On Other, five
// stars open nothing and log nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, RatingTest,
    ::testing::Values(
        RatingCase{"OneStarWebsite",
                   RuntimePlatform::Android,
                   kLinks,
                   1,
                   "*....",
                   {"https://example.org/rate"},
                   nullptr},
        RatingCase{"ThreeStarsWebsite",
                   RuntimePlatform::IPhonePlayer,
                   kLinks,
                   3,
                   "***..",
                   {"https://example.org/rate"},
                   nullptr},
        RatingCase{"FourStarsAndroid",
                   RuntimePlatform::Android,
                   kLinks,
                   4,
                   "****.",
                   {"market://details?id=com.example.rill"},
                   nullptr},
        RatingCase{"FiveStarsAndroid",
                   RuntimePlatform::Android,
                   "",
                   5,
                   "*****",
                   {"market://details?id=com.example.rill"},
                   nullptr},
        RatingCase{"FourStarsIos",
                   RuntimePlatform::IPhonePlayer,
                   kLinks,
                   4,
                   "****.",
                   {"itms-apps://apps.apple.com/app/id1234?action=write-review"},
                   nullptr},
        RatingCase{"FiveStarsIosWithoutId",
                   RuntimePlatform::IPhonePlayer,
                   "",
                   5,
                   "*****",
                   {},
                   "[QorvReview] No iOS app id is set"},
        RatingCase{"IosIdNotANumber",
                   RuntimePlatform::IPhonePlayer,
                   R"js(, "iosAppId": "12?x=1")js",
                   4,
                   "****.",
                   {},
                   "[QorvReview] The iOS app id '12?x=1' is not a number"},
        RatingCase{
            "FiveStarsOtherPlatform", RuntimePlatform::Other, kLinks, 5, "*****", {}, nullptr},
        RatingCase{"LowRatingWithoutWebsite",
                   RuntimePlatform::Android,
                   "",
                   2,
                   "**...",
                   {},
                   "[QorvReview] No website link is set"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ReviewTest, RatingsOutsideOneToFiveDoNothing) {
    WriteReview(kLinks);
    sdk::Platform::SetPlatform(RuntimePlatform::Android);
    // The links are configured and the platform is Android, so an empty record can only come from
    // the range check: 0 and 6 sit directly outside the accepted ratings.
    for (int rating : {0, -1, 6, 100})
        QorvReview::ResultRating(rating);
    EXPECT_THAT(Opened(), IsEmpty());
    Stars().ShowEnabledStar(9);  // more than there are stars: all lit
    EXPECT_EQ(StarRow(), "*****");
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(ReviewTest, TheSettingsOperationsDriveTheFlow) {
    WriteReview(kLinks);
    QorvUiManagerSettings* settings = QorvUiManager::Instance()->settings();
    settings->OpenReview();
    EXPECT_TRUE(Group("Review")->IsEnabledWidnow());
    // No application id is set in this test, so the Android link below carries the one in force
    // after the fixture's Platform::Reset.
    sdk::Platform::SetPlatform(RuntimePlatform::Android);
    // The ratings go in through the settings asset with no star tapped, so choosing the link does
    // not depend on the window's buttons. 5 leads to the store, then 1 to the website.
    settings->ResultReview(5);
    settings->ResultReview(1);
    EXPECT_THAT(Opened(),
                ElementsAre("market://details?id=com.qorv.rillwright", "https://example.org/rate"));
}

TEST_F(UiManagerTest, ShowReviewWithoutAReviewGroupReportsTheName) {
    // These groups are named GroupA, GroupB and GroupC, so the lookup of "Review" finds no match.
    WriteThreeGroups();
    StartManager()->InitWindows();
    QorvReview::ShowReview();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error,
                               "<color=red>[QorvUiManager] Окно Review не существует!</color>"));
    EXPECT_THAT(OpenGroups(), IsEmpty());
}

}  // namespace
}  // namespace uitest
