/*
 * Builds descriptions of what a purchase gave and cost, and logs them as IAP records. Items and
 * currencies are wrapped in a Product, Products go into a Transaction, and the Transaction turns
 * its arguments into a parameter dictionary at construction, so sending needs no further
 * conversion. Both ways to report a purchase end in SendPurchase, which passes that dictionary on
 * by pointer. Rewards use the same Product type but are not part of a Transaction.
 */
#include "analytics/qorv_analytics_in_app.h"

#include <utility>

#include "analytics/event_param.h"
#include "analytics/qorv_analytics.h"
#include "analytics/qorv_game_event.h"

namespace Qorv::QorvCore::Scripts::GameAnalytics::InAppAnalytics {
namespace {

using Runtime::EventParam;
using Runtime::EventParamsDictionary;
using Runtime::ParamValue;
using InApp = QorvAnalyticsInApp;

// Logs the dictionary itself, not a copy, so the stamps LogEvent adds stay in it after the call.
void SendPurchase(std::shared_ptr<EventParamsDictionary> params) {
    Runtime::QorvGameEvent gameEvent;
    gameEvent.QorvAnalyticsEventType = Runtime::QorvAnalyticsEventType::IAP;
    gameEvent.EventParams = std::move(params);
    QorvAnalytics::LogEvent(gameEvent);
}

}  // namespace

InApp::RealCurrency::RealCurrency(std::string type, int32_t amount)
    : realCurrencyAmount(amount), realCurrencyType(std::move(type)) {}

InApp::VirtualCurrency::VirtualCurrency(std::string name, std::string type, int32_t amount)
    : virtualCurrencyAmount(amount),
      virtualCurrencyName(std::move(name)),
      virtualCurrencyType(std::move(type)) {}

InApp::QorvAnalyticsItem::QorvAnalyticsItem(std::string name, int32_t amount)
    : itemAmount(amount), itemName(std::move(name)) {}

InApp::QorvAnalyticsItem::QorvAnalyticsItem(std::string name, std::string type, int32_t amount)
    : itemAmount(amount), itemName(std::move(name)), itemType(std::move(type)) {}

InApp::Product::Product(std::string name, int32_t amount)
    : items(std::vector<QorvAnalyticsItem>{QorvAnalyticsItem(std::move(name), amount)}) {}

InApp::Product::Product(std::string name, std::string type, int32_t amount)
    : items(std::vector<QorvAnalyticsItem>{
          QorvAnalyticsItem(std::move(name), std::move(type), amount)}) {}

InApp::Product::Product(std::vector<QorvAnalyticsItem> items) : items(std::move(items)) {}

InApp::Product::Product(RealCurrency currency) : realCurrency(std::move(currency)) {}

InApp::Product::Product(std::vector<VirtualCurrency> currencies)
    : virtualCurrencies(std::move(currencies)) {}

// name is copied into rewardName and then moved into the product. This relies on rewardName being
// declared before rewardProducts, since fields are initialized in declaration order.
InApp::Reward::Reward(std::string name, int32_t amount)
    : rewardName(name), rewardProducts(std::vector<Product>{Product(std::move(name), amount)}) {}

InApp::Reward::Reward(std::optional<std::vector<QorvAnalyticsItem>> items) {
    // front() on an empty vector is undefined, so this test must come first; both fields then stay
    // absent.
    if (!items || items->empty()) return;
    // The name is read before the vector is moved away. Items "coin" 50 and "gem" 2 give the name
    // "coin" and one product with two items.
    rewardName = items->front().itemName;
    rewardProducts = std::vector<Product>{Product(std::move(*items))};
}

InApp::Reward::Reward(RealCurrency currency)
    : rewardName(currency.realCurrencyType),
      rewardProducts(std::vector<Product>{Product(std::move(currency))}) {}

InApp::Reward::Reward(std::string name, RealCurrency currency)
    : rewardName(std::move(name)),
      rewardProducts(std::vector<Product>{Product(std::move(currency))}) {}

// An empty array is not singled out here: it gives a product whose virtualCurrencies is present
// but empty, while the constructor below sets nothing.
InApp::Reward::Reward(std::string name, std::vector<VirtualCurrency> currencies)
    : rewardName(std::move(name)),
      rewardProducts(std::vector<Product>{Product(std::move(currencies))}) {}

InApp::Reward::Reward(std::optional<std::vector<VirtualCurrency>> currencies) {
    if (!currencies || currencies->empty()) return;
    rewardName = currencies->front().virtualCurrencyName;
    rewardProducts = std::vector<Product>{Product(std::move(*currencies))};
}

InApp::Transaction::Transaction(std::string_view id, std::string_view name,
                                std::string_view receipt, std::string_view receiptSignature,
                                std::string_view server, std::string_view type,
                                std::string_view transactorId, std::string_view purchaseLocation,
                                ProductRef received, ProductRef spent)
    : transactionParams(BuildParameters(id, name, receipt, receiptSignature, server, type,
                                        transactorId, purchaseLocation, std::move(received),
                                        std::move(spent))) {}

InApp::Transaction::Transaction(std::string_view id, std::string_view name, ProductRef received)
    : Transaction(id, name, {}, {}, {}, {}, {}, {}, std::move(received), nullptr) {}

// A text in third place is the purchase location here; in the full constructor the third text is
// the receipt.
InApp::Transaction::Transaction(std::string_view id, std::string_view name,
                                std::string_view purchaseLocation, ProductRef received,
                                ProductRef spent)
    : Transaction(id, name, {}, {}, {}, {}, {}, purchaseLocation, std::move(received),
                  std::move(spent)) {}

InApp::Transaction::Transaction(std::string_view id, std::string_view name, ProductRef received,
                                ProductRef spent)
    : Transaction(id, name, {}, {}, {}, {}, {}, {}, std::move(received), std::move(spent)) {}

InApp::Transaction::Params InApp::Transaction::BuildParameters(
    std::string_view id, std::string_view name, std::string_view receipt,
    std::string_view receiptSignature, std::string_view server, std::string_view type,
    std::string_view transactorId, std::string_view /*purchaseLocation: not a parameter*/,
    ProductRef received, ProductRef spent) {
    auto params = std::make_shared<EventParamsDictionary>();
    params->Add(std::string(EventParam::TransactionID), id);
    params->Add(std::string(EventParam::TransactionName), name);
    params->Add(std::string(EventParam::TransactionReceipt), receipt);
    params->Add(std::string(EventParam::TransactionReceiptSignature), receiptSignature);
    params->Add(std::string(EventParam::TransactionServer), server);
    params->Add(std::string(EventParam::TransactionType), type);
    params->Add(std::string(EventParam::TransactorID), transactorId);
    // Added without a null test, so a purchase with no price still has the "productsSpent" key.
    // The Product is shared with the caller, not copied.
    params->Add(std::string(EventParam::ProductsReceived), ParamValue::Object(std::move(received)));
    params->Add(std::string(EventParam::ProductsSpent), ParamValue::Object(std::move(spent)));
    return params;
}

void InApp::InAppPurchase(int32_t amount, std::string_view itemType, std::string_view itemId,
                          std::string_view purchaseLocation, std::string_view currencyType,
                          std::optional<int32_t> currencyAmount) {
    // Product takes the name before the type, the reverse of this operation: amount 3, type
    // "booster", id "hammer" become an item named "hammer" of type "booster", amount 3.
    auto received = std::make_shared<Product>(std::string(itemId), std::string(itemType), amount);
    std::shared_ptr<Product> spent;
    // An amount of 0 still creates a spent product; without an amount, currencyType is ignored.
    if (currencyAmount)
        spent = std::make_shared<Product>(RealCurrency(std::string(currencyType), *currencyAmount));
    // A new Transaction per call brings a new dictionary, so repeating the same purchase does not
    // collide on LogEvent's stamps.
    const Transaction transaction(Unknown, Unknown, purchaseLocation, std::move(received),
                                  std::move(spent));
    SendPurchase(transaction.GetTransactionParams());
}

// const covers the pointer and not the dictionary behind it, so sending changes the caller's
// transaction.
void InApp::InAppPurchase(const Transaction& transaction) {
    SendPurchase(transaction.GetTransactionParams());
}

void InApp::InAppPurchaseWithReciept(int32_t, std::string_view, std::string_view, std::string_view,
                                     std::string_view) {
    // The exception takes a std::string, to which a string_view does not convert implicitly.
    throw NotImplementedError(std::string(kReceiptNotImplemented));
}

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::InAppAnalytics
