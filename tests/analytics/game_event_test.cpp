/*
 * Pins down the data side of analytics events: how records copy, how a stored parameter converts
 * when it is read, what text a value turns into, and how the dictionary treats its keys. A record
 * holds its kind fields by value but its dictionary through a shared pointer, so the copy test
 * expects different results for the two. Conversions are checked through a table whose rows pair a
 * stored value with one read and its expected outcome. No world is needed, as the tests work on
 * plain objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "analytics/event_param.h"
#include "analytics/qorv_analytics_application.h"
#include "analytics/qorv_game_event.h"

namespace {

namespace Runtime = ::Qorv::QorvCore::Scripts::GameAnalytics::Runtime;
namespace Ad = ::Qorv::QorvCore::Scripts::GameAnalytics::Ad;
namespace LogEvents = ::Qorv::QorvCore::Scripts::GameAnalytics::LogEvents;
using Runtime::EventParamsDictionary;
using Runtime::ParamValue;
using Runtime::QorvGameEvent;

// The kTypeName constant is what ToText returns for an object of this class; compare Product,
// which has none.
struct Reward {
    static constexpr std::string_view kTypeName = "Tests.Reward";
    int amount = 0;
};
// Without a kTypeName its text form is the general word "object". It also serves as the wrong
// class when a stored Reward is read.
struct Product {
    int id = 0;
};

// An enum with no names for its values, so its text form falls back to the number: B gives "7".
enum class Unnamed : int32_t { A = 0, B = 7 };

TEST(QorvGameEventTest, CopiesShareTheDictionaryButNotTheKindFields) {
    QorvGameEvent original;
    original.QorvAnalyticsEventType = Runtime::QorvAnalyticsEventType::Ad;
    original.QorvAnalyticsAdType = Ad::QorvAnalyticsAdFormat::Interstitial;
    original.EventParams = std::make_shared<EventParamsDictionary>();

    QorvGameEvent copy(original);
    // Set on the copy only; the original must still read Undefined afterwards.
    copy.QorvAnalyticsAdEventType = Ad::QorvAnalyticsAdEventType::Show;
    // Goes into the one dictionary both records point to, so the original sees the new key as
    // well. Code that needs separate parameters must give the copy a dictionary of its own.
    copy.EventParams->Add("placement", "menu");

    EXPECT_EQ(original.QorvAnalyticsAdEventType, Ad::QorvAnalyticsAdEventType::Undefined);
    EXPECT_EQ(copy.QorvAnalyticsAdType, Ad::QorvAnalyticsAdFormat::Interstitial);
    EXPECT_EQ(original.EventParams.get(), copy.EventParams.get());
    EXPECT_EQ(original.TryGetParam<std::string>("placement"), "menu");

    QorvGameEvent assigned;
    assigned = copy;
    // The third record shares the same dictionary, which now holds placement and adProvider: hence
    // the count of 2 seen through the original.
    assigned.EventParams->Add("adProvider", "net");
    EXPECT_EQ(original.EventParams->Count(), 2u) << "assignment shares the dictionary too";
}

TEST(QorvGameEventTest, UnsetFieldsAreUndefinedZero) {
    QorvGameEvent e;
    EXPECT_EQ(static_cast<int32_t>(e.QorvAnalyticsEventType), 0);
    EXPECT_EQ(static_cast<int32_t>(e.QorvAnalyticsApplicationEventType), 0);
    EXPECT_EQ(static_cast<int32_t>(e.EventType), 0);
    EXPECT_EQ(static_cast<int32_t>(e.QorvAnalyticsIAPEventType), 0);
    EXPECT_EQ(static_cast<int32_t>(e.QorvAnalyticsIAPStore), 0);
    EXPECT_EQ(static_cast<int32_t>(e.QorvAnalyticsAdType), 0);
    EXPECT_EQ(static_cast<int32_t>(e.QorvAnalyticsAdEventType), 0);
    // A new record has no dictionary at all, so code that uses EventParams directly must create
    // one first. TryGetParam copes with the null pointer and returns the default of the requested
    // type.
    EXPECT_EQ(e.EventParams, nullptr);
    EXPECT_EQ(e.TryGetParam<int32_t>("missionID"), 0) << "no dictionary reads as missing";
}

// --- TryGetParam ---------------------------------------------------------------------------

enum class Outcome { Value, Default, InvalidCast, NullReference };

struct ReadCase {
    const char* name;
    std::optional<ParamValue> stored;  // none: the key is missing
    // Rows that expect a result check it inside this function; rows that expect an exception just
    // make the call and drop the result.
    std::function<void(const QorvGameEvent&)> read;
    Outcome outcome;
};

// The dictionary is created even when nothing is stored, so these rows test a missing key and not
// a missing dictionary. An empty optional means no key, while an optional holding an empty
// ParamValue means the key exists with nothing in it.
QorvGameEvent WithParam(const std::optional<ParamValue>& stored) {
    QorvGameEvent e;
    e.EventParams = std::make_shared<EventParamsDictionary>();
    if (stored) e.EventParams->Add("k", *stored);
    return e;
}

TEST(QorvGameEventTest, TryGetParamConvertsAsTheTableSays) {
    auto reward = std::make_shared<Reward>();
    reward->amount = 5;
    // The rows follow the stored value: missing, text, whole number or enum, float, nothing,
    // object. Whole numbers and enums convert into each other; text, floats and objects are read
    // back only as their own type.
    const ReadCase cases[] = {
        {"missing text", std::nullopt,
         [](const QorvGameEvent& e) { EXPECT_EQ(e.TryGetParam<std::string>("k"), std::nullopt); },
         Outcome::Default},
        {"missing int", std::nullopt,
         [](const QorvGameEvent& e) { EXPECT_EQ(e.TryGetParam<int32_t>("k"), 0); },
         Outcome::Default},
        {"missing enum", std::nullopt,
         [](const QorvGameEvent& e) {
             EXPECT_EQ(e.TryGetParam<Runtime::QorvAnalyticsAdErrorType>("k"),
                       Runtime::QorvAnalyticsAdErrorType::Undefined);
         },
         Outcome::Default},
        {"missing float", std::nullopt,
         [](const QorvGameEvent& e) {
             // Floats are requested as an optional, so a missing key can be told apart from a
             // stored 0. An int is not widened: the stored 7 further down raises an invalid cast
             // when read this way.
             EXPECT_EQ(e.TryGetParam<std::optional<float>>("k"), std::nullopt);
         },
         Outcome::Default},
        {"missing object", std::nullopt,
         [](const QorvGameEvent& e) {
             EXPECT_EQ(e.TryGetParam<std::shared_ptr<Reward>>("k"), nullptr);
         },
         Outcome::Default},
        {"text as text", ParamValue("125"),
         [](const QorvGameEvent& e) { EXPECT_EQ(e.TryGetParam<std::string>("k"), "125"); },
         Outcome::Value},
        {"text as int", ParamValue("125"),
         [](const QorvGameEvent& e) { (void)e.TryGetParam<int32_t>("k"); }, Outcome::InvalidCast},
        {"int as int", ParamValue(7),
         [](const QorvGameEvent& e) { EXPECT_EQ(e.TryGetParam<int32_t>("k"), 7); }, Outcome::Value},
        {"int as enum", ParamValue(3),
         [](const QorvGameEvent& e) {
             // The stored 3 is matched by number, and NoFill is the enumerator with that value.
             EXPECT_EQ(e.TryGetParam<Runtime::QorvAnalyticsAdErrorType>("k"),
                       Runtime::QorvAnalyticsAdErrorType::NoFill);
         },
         Outcome::Value},
        {"enum as int", ParamValue(LogEvents::QorvAnalyticsLogEventsEventType::Critical),
         [](const QorvGameEvent& e) { EXPECT_EQ(e.TryGetParam<int32_t>("k"), 5); }, Outcome::Value},
        {"enum as other enum", ParamValue(Runtime::QorvAnalyticsAdErrorType::Offline),
         [](const QorvGameEvent& e) {
             // Enums of different types also convert by number and not by name, so Offline comes
             // back as the ad format that has the same value. No error warns a caller who asks for
             // the wrong enum.
             EXPECT_EQ(e.TryGetParam<Ad::QorvAnalyticsAdFormat>("k"),
                       Ad::QorvAnalyticsAdFormat::RewardedVideo);
         },
         Outcome::Value},
        {"int as text", ParamValue(7),
         [](const QorvGameEvent& e) { (void)e.TryGetParam<std::string>("k"); },
         Outcome::InvalidCast},
        {"int as float", ParamValue(7),
         [](const QorvGameEvent& e) { (void)e.TryGetParam<std::optional<float>>("k"); },
         Outcome::InvalidCast},
        {"float as float", ParamValue(1.5f),
         [](const QorvGameEvent& e) { EXPECT_EQ(e.TryGetParam<std::optional<float>>("k"), 1.5f); },
         Outcome::Value},
        {"float as int", ParamValue(1.5f),
         [](const QorvGameEvent& e) { (void)e.TryGetParam<int32_t>("k"); }, Outcome::InvalidCast},
        {"nothing as text", ParamValue(),
         [](const QorvGameEvent& e) { EXPECT_EQ(e.TryGetParam<std::string>("k"), std::nullopt); },
         Outcome::Value},
        {"nothing as float", ParamValue(),
         [](const QorvGameEvent& e) {
             // A stored nothing fits types that have an empty state: text, optional float and
             // object pointer. An int or an enum has none, so those reads raise
             // NullReferenceError, although a missing key gives them a plain zero.
             EXPECT_EQ(e.TryGetParam<std::optional<float>>("k"), std::nullopt);
         },
         Outcome::Value},
        {"nothing as object", ParamValue(),
         [](const QorvGameEvent& e) {
             EXPECT_EQ(e.TryGetParam<std::shared_ptr<Reward>>("k"), nullptr);
         },
         Outcome::Value},
        {"nothing as int", ParamValue(),
         [](const QorvGameEvent& e) { (void)e.TryGetParam<int32_t>("k"); }, Outcome::NullReference},
        {"nothing as enum", ParamValue(),
         [](const QorvGameEvent& e) {
             (void)e.TryGetParam<Runtime::QorvAnalyticsAdErrorType>("k");
         },
         Outcome::NullReference},
        {"object as its class", ParamValue::Object(reward),
         [reward](const QorvGameEvent& e) {
             // Compares pointers, so the read must return the very object that was stored, not an
             // equal copy.
             EXPECT_EQ(e.TryGetParam<std::shared_ptr<Reward>>("k"), reward);
         },
         Outcome::Value},
        {"object as another class", ParamValue::Object(reward),
         [](const QorvGameEvent& e) { (void)e.TryGetParam<std::shared_ptr<Product>>("k"); },
         Outcome::InvalidCast},
        {"object as text", ParamValue::Object(reward),
         [](const QorvGameEvent& e) { (void)e.TryGetParam<std::string>("k"); },
         Outcome::InvalidCast},
        {"object as int", ParamValue::Object(reward),
         [](const QorvGameEvent& e) { (void)e.TryGetParam<int32_t>("k"); }, Outcome::InvalidCast},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        QorvGameEvent e = WithParam(c.stored);
        switch (c.outcome) {
            // Both outcomes require only that nothing is thrown; the row's own read function tells
            // a stored value from a default.
            case Outcome::Value:
            case Outcome::Default: EXPECT_NO_THROW(c.read(e)); break;
            case Outcome::InvalidCast: EXPECT_THROW(c.read(e), Runtime::InvalidCastError); break;
            case Outcome::NullReference:
                EXPECT_THROW(c.read(e), Runtime::NullReferenceError);
                break;
        }
    }
}

TEST(QorvGameEventTest, ConversionErrorsNameTheKey) {
    QorvGameEvent e;
    // The value 4 is stored as an int, so the request for text below must fail, and the error has
    // to quote the key.
    e.EventParams =
        std::make_shared<EventParamsDictionary>(EventParamsDictionary{{"sequenceId", 4}});
    try {
        (void)e.TryGetParam<std::string>("sequenceId");
        // Reached only if the read throws nothing. An exception of another type would pass the
        // handler below and fail the test as well.
        FAIL() << "expected an invalid cast";
    } catch (const Runtime::InvalidCastError& error) {
        EXPECT_NE(std::string(error.what()).find("'sequenceId'"), std::string::npos);
    }
}

// --- values and the dictionary ---------------------------------------------------------------

TEST(ParamValueTest, TextForms) {
    struct Case {
        ParamValue value;
        std::string text;
    };
    // A null character pointer and a null object both give empty text, just like an empty value.
    // An enum gives its name where one is known; 42 matches no enumerator, so the number itself is
    // printed.
    const Case cases[] = {
        {ParamValue(), ""},
        {ParamValue(static_cast<const char*>(nullptr)), ""},
        {ParamValue("menu"), "menu"},
        {ParamValue(125), "125"},
        {ParamValue(-3), "-3"},
        {ParamValue(1.5f), "1.5"},
        {ParamValue(LogEvents::QorvAnalyticsLogEventsEventType::Critical), "Critical"},
        {ParamValue(Runtime::QorvAnalyticsEventType::Heartbeat), "Heartbeat"},
        {ParamValue(static_cast<Runtime::QorvAnalyticsEventType>(42)), "42"},
        {ParamValue(Unnamed::B), "7"},
        {ParamValue::Object(std::make_shared<Reward>()), "Tests.Reward"},
        {ParamValue::Object(std::make_shared<Product>()), "object"},
        {ParamValue::Object(std::shared_ptr<Product>()), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.ToText(), c.text);
}

TEST(EventParamsDictionaryTest, KeepsInsertionOrderAndRefusesDuplicates) {
    EventParamsDictionary params{{"b", 1}, {"a", "x"}};
    // Set adds a key that is not there yet and overwrites one that is. Overwriting "b" keeps its
    // first place, so the order stays b, a, c and does not become a, c, b.
    params.Set("c", 3);
    params.Set("b", 2);
    std::vector<std::string> keys;
    for (const auto& [key, value] : params)
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(*params.Find("b"), ParamValue(2)) << "Set replaces in place";

    // Add, unlike Set, refuses an existing key. The checks after it make sure that neither the
    // count nor the old value changed.
    EXPECT_THROW(params.Add("a", 9), Runtime::DuplicateKeyError);
    EXPECT_EQ(params.Count(), 3u);
    EXPECT_EQ(*params.Find("a"), ParamValue("x")) << "a refused add changes nothing";
    // The list constructor applies the same rule as Add. The outer parentheses keep the commas
    // inside the braces from splitting the macro's arguments.
    EXPECT_THROW((EventParamsDictionary{{"k", 1}, {"k", 2}}), Runtime::DuplicateKeyError);

    EXPECT_TRUE(params.Remove("a"));
    // The second removal finds no key and reports false without throwing.
    EXPECT_FALSE(params.Remove("a"));
    EXPECT_FALSE(params.ContainsKey("a"));
}

TEST(EventParamTest, KeysAreUniqueAndStampKeysAreExact) {
    // Equal strings collapse in a set, so a repeated key among 65 entries would leave 64. Whoever
    // adds a key to kAll has to raise the expected count too.
    std::set<std::string_view> keys(Runtime::EventParam::kAll.begin(),
                                    Runtime::EventParam::kAll.end());
    EXPECT_EQ(keys.size(), 65u);
    EXPECT_EQ(Runtime::EventParam::TimeInApp, "timeInApp");
    EXPECT_EQ(Runtime::EventParam::Timestamp, "timestamp");
    EXPECT_EQ(Runtime::EventParam::SequenceId, "sequenceId");
    // The text cannot be derived from the constant's name: ADPlacement is "placement" and UserXp
    // is "userXP". Renaming a constant must leave its string as it is.
    EXPECT_EQ(Runtime::EventParam::ADPlacement, "placement");
    EXPECT_EQ(Runtime::EventParam::UserXp, "userXP");
    EXPECT_EQ(Runtime::EventParam::AnalyticsVersionKey, "analyticsVersion");
}

}  // namespace
