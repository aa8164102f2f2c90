/*
 * Checks what the in-app purchase calls send and how their payload objects are built. The fixture
 * tests make a purchase call, take the recorded event and read its parameters back, while the
 * payload tests build transactions and rewards directly and need no recorder. Both groups lean on
 * one list of nine transaction keys, which fixes the order of the keys as well as their names. A
 * transaction shares its dictionary with the event made from it, so sending changes the
 * transaction, and several checks depend on that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/analytics_errors.h"
#include "analytics/qorv_analytics_in_app.h"
#include "tests/analytics/analytics_fixture.h"
#include "tests/analytics/family_test_helpers.h"

namespace {

using rwtest::ParamKeys;
using rwtest::ThenStamps;
using rwtest::Runtime::DuplicateKeyError;
using rwtest::Runtime::QorvAnalyticsEventType;
using InApp = ::Qorv::QorvCore::Scripts::GameAnalytics::InAppAnalytics::QorvAnalyticsInApp;
using NotImplementedError =
    ::Qorv::QorvCore::Scripts::GameAnalytics::InAppAnalytics::NotImplementedError;
using Product = InApp::Product;
using Reward = InApp::Reward;

// The order matters twice: the payload test compares it with the dictionary's own iteration order,
// and the defaults test picks out the blank text parameters by index. A new key must go in at the
// place where the dictionary holds it.
const std::vector<std::string> kTransactionKeys = {
    "transactionID",     "transactionName", "transactionReceipt", "transactionReceiptSignature",
    "transactionServer", "transactionType", "transactorID",       "productsReceived",
    "productsSpent"};

class PurchaseFamilyTest : public rwtest::AnalyticsTest {
protected:
    // Collects the events a test causes, so a test can also prove that nothing was sent.
    rwtest::EventRecorder recorder_;

    // Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. With
    // several events the count check fails and the latest one is returned.
    const rwtest::Runtime::QorvGameEvent& Only() {
        EXPECT_EQ(recorder_.events().size(), 1u);
        return recorder_.events().back();
    }
};

TEST_F(PurchaseFamilyTest, ItemPurchaseWithDefaultsSendsTheNineParametersDirectly) {
    // The type comes before the name in the call: "consumable" ends up as itemType and "gem_pack"
    // as itemName below.
    InApp::InAppPurchase(1, "consumable", "gem_pack");
    const auto& e = Only();  // before any frame: no task involved
    EXPECT_EQ(e.QorvAnalyticsEventType, QorvAnalyticsEventType::IAP);
    EXPECT_EQ(e.QorvAnalyticsIAPEventType, rwtest::Runtime::QorvAnalyticsIAPEventType::Undefined);
    EXPECT_EQ(ParamKeys(e), ThenStamps(kTransactionKeys));
    EXPECT_EQ(e.TryGetParam<std::string>("transactionID"), "unknown");
    EXPECT_EQ(e.TryGetParam<std::string>("transactionName"), "unknown");
    // Indices 2 to 6 run from transactionReceipt to transactorID. They are sent as blank text,
    // whereas the ID and the name at indices 0 and 1 fall back to "unknown".
    for (int i = 2; i < 7; ++i)
        EXPECT_EQ(e.TryGetParam<std::string>(kTransactionKeys[i]), "") << kTransactionKeys[i];
    // Without a location the key is left out altogether, not sent blank.
    EXPECT_FALSE(e.EventParams->ContainsKey("purchaseLocation"));

    auto received = e.TryGetParam<std::shared_ptr<Product>>("productsReceived");
    // ASSERT ends the test here, before the lines below dereference a missing product or list.
    ASSERT_TRUE(received && received->items);
    ASSERT_EQ(received->items->size(), 1u);
    EXPECT_EQ(received->items->front().itemName, "gem_pack");
    EXPECT_EQ(received->items->front().itemType, "consumable");
    EXPECT_EQ(received->items->front().itemAmount, 1);
    EXPECT_FALSE(received->realCurrency);
    // With no currency given the key is still present and its value is nothing, so the nine keys
    // stay complete.
    EXPECT_TRUE(e.EventParams->Find("productsSpent")->IsNothing());
}

TEST_F(PurchaseFamilyTest, ACurrencyAmountAddsTheSpentRealCurrency) {
    // The amount goes through unscaled: 199 in the call is 199 in realCurrencyAmount.
    InApp::InAppPurchase(2, "bundle", "starter", "Shop", "USD", 199);
    auto spent = Only().TryGetParam<std::shared_ptr<Product>>("productsSpent");
    ASSERT_TRUE(spent && spent->realCurrency);
    EXPECT_EQ(spent->realCurrency->realCurrencyType, "USD");
    EXPECT_EQ(spent->realCurrency->realCurrencyAmount, 199);
    // A product holds just the kind of content it was built from; the other kinds stay unset
    // instead of becoming empty lists.
    EXPECT_FALSE(spent->items);
    EXPECT_FALSE(spent->virtualCurrencies);
}

TEST_F(PurchaseFamilyTest, ATransactionIsSentAsItsOwnDictionaryAndOnlyOnce) {
    auto received = std::make_shared<Product>("sword", 1);
    InApp::Transaction t("T-1", "Sword", "receipt", "sig", "srv", "type", "player-9", "Shop",
                         received, nullptr);
    InApp::InAppPurchase(t);
    const auto& e = Only();
    // This compares pointers: the event carries the transaction's dictionary itself, not an equal
    // copy.
    EXPECT_EQ(e.EventParams, t.GetTransactionParams());
    EXPECT_EQ(e.TryGetParam<std::string>("transactionReceiptSignature"), "sig");
    EXPECT_EQ(e.TryGetParam<std::string>("transactorID"), "player-9");
    EXPECT_EQ(e.TryGetParam<std::shared_ptr<Product>>("productsReceived"), received);

    // The first send wrote its extra keys into the shared dictionary, so a second send of the same
    // transaction meets keys that already exist and throws before any event goes out. Each
    // purchase needs a new transaction.
    EXPECT_THROW(InApp::InAppPurchase(t), DuplicateKeyError);
    EXPECT_EQ(recorder_.events().size(), 1u);
    // Nine transaction keys and three stamps make 12 entries, so the failed second send added
    // nothing. The location "Shop" given to the constructor does not show up as a key here either.
    EXPECT_EQ(t.GetTransactionParams()->Count(), kTransactionKeys.size() + 3);
}

TEST_F(PurchaseFamilyTest, ReceiptPurchaseIsNotImplementedAndSendsNothing) {
    // A try block is used in place of EXPECT_THROW so that the message text can be checked too.
    try {
        InApp::InAppPurchaseWithReciept(1, "consumable", "gems");
        FAIL() << "no error";
    } catch (const NotImplementedError& error) {
        EXPECT_STREQ(error.what(), "IAP Receipt events not implemented!");
    }
    // The error comes before anything is logged, so a caller that catches it has left no partial
    // event behind.
    EXPECT_TRUE(recorder_.events().empty());
}

TEST(PurchasePayloadTest, TransactionConstructorsFillTheNineParameters) {
    auto received = std::make_shared<Product>("a", 1);
    auto spent = std::make_shared<Product>(InApp::RealCurrency("EUR", 5));
    struct Case {
        const char* name;
        InApp::Transaction transaction;
        // Null means that the key is expected in the dictionary but without a product.
        std::shared_ptr<Product> received, spent;
    };
    // One row for each constructor shape. The location row expects the same nine keys as the
    // others, so a location passed to the constructor adds no entry.
    const std::vector<Case> cases = {
        {"id, name", InApp::Transaction("i", "n"), nullptr, nullptr},
        {"received", InApp::Transaction("i", "n", received), received, nullptr},
        {"location, both", InApp::Transaction("i", "n", "Shop", received, spent), received, spent},
        {"both", InApp::Transaction("i", "n", received, spent), received, spent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& params = *c.transaction.GetTransactionParams();
        std::vector<std::string> keys;
        // Keys are collected in iteration order, so the comparison below fails on a reordered key
        // as well as on a missing or extra one.
        for (const auto& entry : params)
            keys.push_back(entry.first);
        EXPECT_EQ(keys, kTransactionKeys);
        EXPECT_EQ(params.Find("transactionID")->ToText(), "i");
        EXPECT_EQ(params.Find("transactionServer")->ToText(), "");
        // Products are compared by pointer, so the dictionary must hold the very object passed in.
        // In the first row a value of nothing has to read back as a null pointer.
        EXPECT_EQ(params.Find("productsReceived")->As<std::shared_ptr<Product>>("r"), c.received);
        EXPECT_EQ(params.Find("productsSpent")->As<std::shared_ptr<Product>>("s"), c.spent);
    }
    // The transaction's own dictionary, not a copy: what one holder adds, every holder sees.
    InApp::Transaction t("i", "n");
    t.GetTransactionParams()->Add("purchaseLocation", std::string("Shop"));
    EXPECT_TRUE(t.GetTransactionParams()->ContainsKey("purchaseLocation"));
    // BuildParameters makes a fresh dictionary for each call, so the key added to t does not
    // appear in it.
    EXPECT_FALSE(InApp::Transaction::BuildParameters("i", "n")->ContainsKey("purchaseLocation"));
}

TEST(PurchasePayloadTest, RewardConstructorsNameAndFillTheirProduct) {
    using Items = std::vector<InApp::QorvAnalyticsItem>;
    using Virtual = std::vector<InApp::VirtualCurrency>;

    // The explicit optional selects the constructor by element type. An empty list, here, and an
    // absent list, below, both leave the name and the products unset.
    Reward empty_virtual{std::optional<Virtual>(Virtual{})};
    EXPECT_FALSE(empty_virtual.rewardName);
    EXPECT_FALSE(empty_virtual.rewardProducts);
    Reward absent_items{std::optional<Items>()};
    EXPECT_FALSE(absent_items.rewardName);
    EXPECT_FALSE(absent_items.rewardProducts);

    // The first item names the reward, so "wood" wins over the second entry. Both items go into
    // one product, and the two-value form leaves itemType blank.
    Reward items{std::optional<Items>(Items{{"wood", 3}, {"gold", "ore", 1}})};
    EXPECT_EQ(items.rewardName, "wood");
    ASSERT_EQ(items.rewardProducts->size(), 1u);
    EXPECT_EQ(items.rewardProducts->front().items->size(), 2u);
    EXPECT_EQ(items.rewardProducts->front().items->front().itemType, "");

    // A name with an amount becomes a single item: "coins" serves as both reward name and item
    // name, and 10 is the item's amount.
    Reward coins("coins", 10);
    EXPECT_EQ(coins.rewardName, "coins");
    const auto& coin_item = coins.rewardProducts->front().items->front();
    EXPECT_EQ(coin_item.itemName, "coins");
    EXPECT_EQ(coin_item.itemAmount, 10);

    // Real currency has no name of its own, so its currency code becomes the reward name.
    Reward cash{InApp::RealCurrency("USD", 99)};
    EXPECT_EQ(cash.rewardName, "USD");
    EXPECT_EQ(cash.rewardProducts->front().realCurrency->realCurrencyAmount, 99);

    Reward gems{std::optional<Virtual>(Virtual{{"gems", "premium", 50}})};
    EXPECT_EQ(gems.rewardName, "gems");
    EXPECT_EQ(gems.rewardProducts->front().virtualCurrencies->front().virtualCurrencyAmount, 50);

    // A name given explicitly takes precedence over the first currency's name, so this is "bonus"
    // and not "gems".
    Reward named("bonus", Virtual{{"gems", "premium", 5}});
    EXPECT_EQ(named.rewardName, "bonus");
    EXPECT_FALSE(named.rewardProducts->front().items);
}

}  // namespace
