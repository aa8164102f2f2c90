/*
 * Checks how Storage restores, shows, changes and saves the stock of wood, silver and gold. A
 * typical test sets designer fields, puts a text into the save, runs Init, then adds or pays units
 * and reads back counts, HUD, sounds, haptics and the saved text. The live stock and the saved
 * text are allowed to differ: arrivals and payments change only the live counts, while losing
 * focus and the level-end reset write them out. Three parameterised tables cover payment limits,
 * designer values and damaged or unusual stored texts.
 */
#include "game/storage.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/pool_manager.h"
#include "tests/game/stock_fixture.h"

namespace stocktest {
namespace {

using engine::LogLevel;

// The fresh folder holds no key, so Init itself writes the default, and does so without logging an
// error.
TEST_F(StockTest, NewInstallSavesTheDefaultStockAndHidesEveryBar) {
    storage->Init(score);

    EXPECT_EQ(Saved(), kDefaultJson);
    EXPECT_EQ(engine::ToJson(storage->data()), kDefaultJson);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(BarShown(i)) << "bar " << i;
    EXPECT_EQ(log().ErrorCount(), 0u);
}

// Takes the same path as an absent key: the default is written at once and nothing is logged. The
// unreadable texts in the StoredCase table behave differently, logging an error and staying in the
// save.
TEST_F(StockTest, EmptyStoredTextCountsAsMissing) {
    InitWith("");
    EXPECT_EQ(Saved(), kDefaultJson);
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(StockTest, InitShowsTheRestoredStock) {
    InitWith(StockJson(3, 0, 1500));

    EXPECT_EQ(Counts(), (std::vector<int>{3, 0, 1500}));
    EXPECT_TRUE(BarShown(0));
    EXPECT_EQ(TextOf(0), "3");
    EXPECT_FALSE(BarShown(1));
    // A count of zero hides the bar and leaves its text unwritten.
    EXPECT_EQ(TextOf(1), "");
    EXPECT_TRUE(BarShown(2));
    // Counts in the thousands are shortened for display: 1500 becomes 1.5K.
    EXPECT_EQ(TextOf(2), "1.5K");
    EXPECT_EQ(Saved(), StockJson(3, 0, 1500)) << "restoring does not rewrite the save";
}

TEST_F(StockTest, ArrivingPickupAddsTheModifierPlaysAndSavesNothing) {
    // One arriving pickup is worth _dropModifier units, so wood goes from 0 to 1 here.
    storage->_dropModifier = 1;
    storage->Init(score);

    storage->AddStack(ResourceType::Wood);

    EXPECT_EQ(Counts(), (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(BarShown(0));
    EXPECT_EQ(TextOf(0), "1");
    EXPECT_FALSE(BarShown(1));
    EXPECT_EQ(Played(take_), 1);
    EXPECT_EQ(Played(drop_), 0);
    EXPECT_EQ(Saved(), kDefaultJson);
}

// INT_MAX - 2 plus 5 would overflow a signed int, which is undefined behaviour, so the sum has to
// stop at INT_MAX.
TEST_F(StockTest, ArrivalsSaturateAtTheLargestCount) {
    storage->_dropModifier = 5;
    InitWith(StockJson(0, INT_MAX - 2, 0));

    storage->AddStack(ResourceType::Silver);

    EXPECT_EQ(storage->CountOf(ResourceType::Silver), INT_MAX);
}

// One payment of silver. The units taken are the smallest of the request (negative counts as 0),
// the carried amount and multiplyDrop, and left is carried minus taken. The pickup flag is
// separate from taken, because a request for 0 units still hands out a pickup as long as something
// is carried.
struct PaymentCase {
    const char* name;
    int carried;
    int count;
    int multiplyDrop;
    int taken;
    int left;
    bool pickup;
    bool barShown;
    const char* text;
};

class StoragePayment : public StockTest, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(StoragePayment, TakesAtMostTheLimitFromTheFirstItemOfTheType) {
    const PaymentCase& c = GetParam();
    storage->_multiplyDrop = c.multiplyDrop;
    // The 4 wood are a control: a payment that touched the wrong item would change them.
    InitWith(StockJson(4, c.carried, 0));

    const auto [pickup, units] = storage->RemoveStack(ResourceType::Silver, c.count);

    EXPECT_EQ(units, c.taken);
    EXPECT_EQ(Counts(), (std::vector<int>{4, c.left, 0})) << "only silver changes";
    EXPECT_EQ(BarShown(1), c.barShown);
    EXPECT_EQ(TextOf(1), c.text);
    EXPECT_EQ(pickup != nullptr, c.pickup);
    // A payment makes one drop sound and one haptic however many units it takes.
    const int payments = c.pickup ? 1 : 0;
    EXPECT_EQ(Played(drop_), payments);
    EXPECT_EQ(static_cast<int>(sdk::Haptics::played().size()), payments);
    if (pickup != nullptr) {
        EXPECT_EQ(sdk::Haptics::played().front(), sdk::HapticTypes::SoftImpact);
        // RemoveStack hands back only the pickup interface; the cast reaches the component, and
        // through it the game object.
        auto* fake = dynamic_cast<FakePickup*>(pickup);
        ASSERT_NE(fake, nullptr);
        EXPECT_EQ(fake->gameObject().name(), "SilverPickup");
        EXPECT_FALSE(fake->gameObject().isTemplate()) << "a pooled copy, not the template";
        const glm::vec3 at = fake->transform().position();
        EXPECT_FLOAT_EQ(at.x, 1.0f);
        // The player stands at height 0, so the pickup starts 2 above it, with x and z unchanged.
        EXPECT_FLOAT_EQ(at.y, 2.0f);
        EXPECT_FLOAT_EQ(at.z, 3.0f);
    }
    EXPECT_EQ(Saved(), StockJson(4, c.carried, 0)) << "payments are not saved";
}

// In LimitedByMultiplyDrop the smallest of 10, 5 and 3 is 3, leaving 2. In LimitedByCarried both
// units go and the bar is hidden, but its text keeps the "2" that Init wrote, since a zero count
// does not rewrite it. A request of -4 must not turn into 5 + 4 = 9 carried; it takes 0 and leaves
// 5.
INSTANTIATE_TEST_SUITE_P(
    Table, StoragePayment,
    ::testing::Values(PaymentCase{"LimitedByMultiplyDrop", 5, 10, 3, 3, 2, true, true, "2"},
                      PaymentCase{"LimitedByCarried", 2, 10, 3, 2, 0, true, false, "2"},
                      PaymentCase{"LimitedByRequest", 5, 1, 3, 1, 4, true, true, "4"},
                      PaymentCase{"ZeroRequestStillPaysAPickup", 5, 0, 3, 0, 5, true, true, "5"},
                      PaymentCase{"NegativeRequestWantsZero", 5, -4, 3, 0, 5, true, true, "5"},
                      PaymentCase{"NothingCarried", 0, 5, 3, 0, 0, false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The switch silences only the haptic; the units, the pickup and the drop sound are the same as
// with vibration on.
TEST_F(StockTest, VibrationSwitchedOffPaysWithoutHaptic) {
    Qorv::QorvCore::SoundSwitches::SetOnVibration(false);
    InitWith(StockJson(0, 0, 3));

    const auto [pickup, units] = storage->RemoveStack(ResourceType::Gold, 1);

    EXPECT_NE(pickup, nullptr);
    EXPECT_EQ(units, 1);
    EXPECT_TRUE(sdk::Haptics::played().empty());
    EXPECT_EQ(Played(drop_), 1);
}

// A haptic that fails must not undo or cut short the payment: 3 gold minus 2 leaves 1, the pickup
// is returned and the drop sound still plays. The failure shows up as a single logged exception.
TEST_F(StockTest, HapticFailureIsLoggedAndThePaymentGoesOn) {
    storage->_multiplyDrop = 2;
    InitWith(StockJson(0, 0, 3));
    sdk::Haptics::FailNext();

    const auto [pickup, units] = storage->RemoveStack(ResourceType::Gold, 2);

    EXPECT_EQ(log().ErrorCount(), 1u);
    EXPECT_TRUE(log().Contains(LogLevel::Exception, ""));
    EXPECT_NE(pickup, nullptr);
    EXPECT_EQ(units, 2);
    EXPECT_EQ(storage->CountOf(ResourceType::Gold), 1);
    EXPECT_EQ(Played(drop_), 1);
}

TEST_F(StockTest, PaymentWithoutUsablePickupTemplateChangesNothing) {
    InitWith(StockJson(0, 0, 3));
    // Swapped after Init, so the fault is met by the payment itself. Index 2 is the gold template,
    // and this one carries no pickup component.
    storage->_resources[2] = engine::Object::CreateTemplate("NotAPickup");
    // Leaves only messages from the payment in the log.
    log().Clear();

    const auto [pickup, units] = storage->RemoveStack(ResourceType::Gold, 2);

    EXPECT_EQ(pickup, nullptr);
    // Units may leave the stock only when there is a pickup to carry them, so a failed spawn costs
    // nothing.
    EXPECT_EQ(units, 0);
    EXPECT_EQ(storage->CountOf(ResourceType::Gold), 3);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "has no pickup component"));
    EXPECT_TRUE(sdk::Haptics::played().empty());
    EXPECT_EQ(Played(drop_), 0);
}

TEST_F(StockTest, PaidPickupsComeBackFromThePool) {
    InitWith(StockJson(5, 0, 0));
    const auto first = storage->RemoveStack(ResourceType::Wood, 1).first;
    ASSERT_NE(first, nullptr);
    auto& firstObject = dynamic_cast<FakePickup*>(first)->gameObject();
    // Handing the object back makes it available again; the next wood payment has to return this
    // same object, switched on, and not a new copy.
    Qorv_Rillwright::Scripts::Core::PoolManager::SetPool(&firstObject);

    const auto second = storage->RemoveStack(ResourceType::Wood, 1).first;

    EXPECT_EQ(second, first);
    EXPECT_TRUE(firstObject.activeSelf());
}

// Designer values as entered, the values Init should keep, and the number of errors it should log.
struct DesignerCase {
    const char* name;
    int dropModifier;
    int multiplyDrop;
    int keptDropModifier;
    int keptMultiplyDrop;
    size_t errors;
};

class StorageDesignerData : public StockTest, public ::testing::WithParamInterface<DesignerCase> {};

// Init raises a negative _dropModifier to 0 and a _multiplyDrop below 1 to 1. With a limit of 0
// each payment would take nothing and could never finish. For example, -3 becomes 1, so a request
// for 5 out of 9 silver pays 1 and leaves 8.
TEST_P(StorageDesignerData, OutOfRangeValuesAreReportedAndClamped) {
    const DesignerCase& c = GetParam();
    storage->_dropModifier = c.dropModifier;
    storage->_multiplyDrop = c.multiplyDrop;

    InitWith(StockJson(0, 9, 0));
    EXPECT_EQ(storage->_dropModifier, c.keptDropModifier);
    EXPECT_EQ(storage->_multiplyDrop, c.keptMultiplyDrop);
    EXPECT_EQ(log().ErrorCount(), c.errors);

    const auto [pickup, units] = storage->RemoveStack(ResourceType::Silver, 5);
    EXPECT_GE(units, 1) << "a payment always makes progress";
    EXPECT_EQ(storage->CountOf(ResourceType::Silver), 9 - units);
}

// A _dropModifier of 0 is valid and is kept. Each faulty row has one bad field, hence one error.
INSTANTIATE_TEST_SUITE_P(Table, StorageDesignerData,
                         ::testing::Values(DesignerCase{"Valid", 0, 2, 0, 2, 0},
                                           DesignerCase{"ZeroMultiplyDrop", 1, 0, 1, 1, 1},
                                           DesignerCase{"NegativeMultiplyDrop", 1, -3, 1, 1, 1},
                                           DesignerCase{"NegativeDropModifier", -2, 2, 0, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StockTest, ShortHudAndMissingTemplatesAreReportedAndSkipped) {
    // Leaves two bars against three texts, and below two templates for three types. Gold, at index
    // 2, is the one that loses both.
    score->BarResources.pop_back();
    storage->_resources.pop_back();

    InitWith(StockJson(0, 0, 7));

    EXPECT_TRUE(log().Contains(LogLevel::Error, "bars and texts"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "pickup templates"));
    EXPECT_EQ(TextOf(2), "7") << "the text that exists is still written";
    // Without a template nothing can be handed out, so the 7 gold stay.
    EXPECT_EQ(storage->RemoveStack(ResourceType::Gold, 1).second, 0);
    EXPECT_EQ(storage->CountOf(ResourceType::Gold), 7);
}

TEST_F(StockTest, InitWithoutHudStillRestoresTheStock) {
    store().SetString(Storage::kSaveKey, StockJson(2, 0, 0));
    // InitWith always passes the HUD, so the text is stored by hand here.
    storage->Init(nullptr);

    EXPECT_TRUE(log().Contains(LogLevel::Error, "no ScoreManager"));
    // Adding must also cope with the absent HUD. The default _dropModifier is worth 1, so 2
    // becomes 3.
    storage->AddStack(ResourceType::Wood);
    EXPECT_EQ(storage->CountOf(ResourceType::Wood), 3);
}

TEST_F(StockTest, LosingFocusSavesTheLiveStockAndRegainingSavesNothing) {
    storage->Init(score);
    storage->AddStack(ResourceType::Gold);

    world().SetFocused(false);
    // The focus change reaches Storage during the next frame.
    Frame();
    EXPECT_EQ(Saved(), StockJson(0, 0, 1));

    // The live stock is now 2 gold while the save still says 1, so a write on regaining focus
    // would show.
    storage->AddStack(ResourceType::Gold);
    world().SetFocused(true);
    Frame();
    EXPECT_EQ(Saved(), StockJson(0, 0, 1));
}

// Before Init the live stock has not been restored yet; saving it on focus loss would overwrite
// the player's 8, 8, 8.
TEST_F(StockTest, LosingFocusBeforeInitKeepsTheSavedStock) {
    store().SetString(Storage::kSaveKey, StockJson(8, 8, 8));

    storage->OnAppFocus(false);

    EXPECT_EQ(Saved(), StockJson(8, 8, 8));
}

// The reset is written at once, without waiting for a focus change.
TEST_F(StockTest, LevelEndResetsAndSavesTheDefault) {
    InitWith(StockJson(4, 5, 6));

    storage->LoadDefaultStorageData();

    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Saved(), kDefaultJson);
}

// A stored text with the counts it should restore to, in the order wood, silver, gold whatever the
// order in the text.
struct StoredCase {
    const char* name;
    const char* json;
    std::vector<int> counts;
    size_t errors;
};

class StorageStoredText : public StockTest, public ::testing::WithParamInterface<StoredCase> {};

// Whatever the text holds, the result is one item per type in fixed order. Several faults in one
// text still log a single error, as in NegativeCounts with -5 and -1.
TEST_P(StorageStoredText, AlwaysGivesTheThreeItemStockAndLosesNothingElse) {
    const StoredCase& c = GetParam();
    // Unrelated entries in the same store, which must survive a damaged stock text.
    store().SetStringList("ID_objects", {"a"});
    store().SetInt("Level", 4);

    InitWith(c.json);

    EXPECT_EQ(Counts(), c.counts);
    ASSERT_EQ(storage->data().Items.size(), 3u);
    EXPECT_EQ(storage->data().Items[0].Type, ResourceType::Wood);
    EXPECT_EQ(storage->data().Items[1].Type, ResourceType::Silver);
    EXPECT_EQ(storage->data().Items[2].Type, ResourceType::Gold);
    EXPECT_EQ(log().ErrorCount(), c.errors);
    EXPECT_EQ(Saved(), c.json) << "the stored text waits for the next regular save";
    EXPECT_EQ(store().GetStringList("ID_objects"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(store().GetInt("Level", 0), 4);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(BarShown(i), c.counts[i] > 0) << "bar " << i;
}

// The first item of a type wins: in FiveItems wood stays 1 although a second wood item says 50,
// and type 9 is dropped. A missing type is filled in with 0 while the others keep their counts.
// 3000000000 is above INT_MAX (2147483647) and gives 0, neither wrapped nor cut down to the limit;
// a quoted "7" also gives 0.
INSTANTIATE_TEST_SUITE_P(
    Table, StorageStoredText,
    ::testing::Values(
        StoredCase{"Canonical",
                   R"({"Items":[{"Type":1,"Count":1},{"Type":2,"Count":2},{"Type":3,"Count":3}]})",
                   {1, 2, 3},
                   0},
        StoredCase{
            "WhiteSpaceAndExtraMembers",
            R"( { "Items" : [ {"Count":1,"Type":1,"x":0}, {"Type":2,"Count":2}, {"Type":3,"Count":3} ] } )",
            {1, 2, 3},
            0},
        StoredCase{"Reordered",
                   R"({"Items":[{"Type":3,"Count":7},{"Type":1,"Count":4},{"Type":2,"Count":1}]})",
                   {4, 1, 7},
                   0},
        StoredCase{"NotJson", "garbage{", {0, 0, 0}, 1},
        StoredCase{"EmptyObject", "{}", {0, 0, 0}, 1},
        StoredCase{"NotAnObject", "[1,2,3]", {0, 0, 0}, 1},
        StoredCase{
            "FiveItems",
            R"({"Items":[{"Type":1,"Count":1},{"Type":2,"Count":2},{"Type":3,"Count":3},{"Type":1,"Count":50},{"Type":9,"Count":60}]})",
            {1, 2, 3},
            1},
        StoredCase{"MissingType", R"({"Items":[{"Type":3,"Count":5}]})", {0, 0, 5}, 1},
        StoredCase{
            "NoneType",
            R"({"Items":[{"Type":0,"Count":5},{"Type":1,"Count":1},{"Type":2,"Count":2},{"Type":3,"Count":3}]})",
            {1, 2, 3},
            1},
        StoredCase{
            "NegativeCounts",
            R"({"Items":[{"Type":1,"Count":-5},{"Type":2,"Count":2},{"Type":3,"Count":-1}]})",
            {0, 2, 0},
            1},
        StoredCase{
            "LargestCount",
            R"({"Items":[{"Type":1,"Count":2147483647},{"Type":2,"Count":0},{"Type":3,"Count":0}]})",
            {INT_MAX, 0, 0},
            0},
        StoredCase{
            "CountOutOfRange",
            R"({"Items":[{"Type":1,"Count":3000000000},{"Type":2,"Count":0},{"Type":3,"Count":0}]})",
            {0, 0, 0},
            1},
        StoredCase{
            "CountNotANumber",
            R"({"Items":[{"Type":1,"Count":"7"},{"Type":2,"Count":0},{"Type":3,"Count":0}]})",
            {0, 0, 0},
            1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StockTest, UnreadableTextIsReportedUnderItsKey) {
    // Well-formed JSON, but Items is a number and not a list.
    InitWith("{\"Items\":5}");
    EXPECT_TRUE(log().Contains(LogLevel::Error, "StorageData"));
}

TEST_F(StockTest, RepairedTextIsReplacedByTheNextSave) {
    InitWith(R"({"Items":[{"Type":2,"Count":6}]})");

    // The repaired stock lives only in memory until this save, which writes all three items and
    // not just the silver one that was stored.
    storage->OnAppFocus(false);

    EXPECT_EQ(Saved(), StockJson(0, 6, 0));
}

}  // namespace
}  // namespace stocktest
