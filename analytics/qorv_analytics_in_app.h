#pragma once
// The purchase event family: reports completed store purchases as IAP records, and the payload
// classes that describe what was bought and what was paid. It only reports; it grants and checks
// nothing.
//
// Sending: both InAppPurchase operations call QorvAnalytics::LogEvent directly (no Event task),
// so its errors reach the caller. LogEvent stamps the transaction's own dictionary, so sending
// the same Transaction twice fails with DuplicateKeyError (nothing is sent the second time).
//
// A transaction's parameters are always these nine, in this order: "transactionID",
// "transactionName", "transactionReceipt", "transactionReceiptSignature", "transactionServer",
// "transactionType", "transactorID" (texts), "productsReceived" and "productsSpent" (a Product
// object, or nothing). The purchase location that some operations accept is not among them and
// is not sent.
//
// Payload fields a constructor does not set are absent (std::nullopt); payload objects travel in
// records as shared objects (ParamValue::Object), read back with TryGetParam<std::shared_ptr<T>>.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/event_params.h"

namespace Qorv::QorvCore::Scripts::GameAnalytics::InAppAnalytics {

// An operation the family declares but does not provide.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class QorvAnalyticsInApp {
public:
    QorvAnalyticsInApp() = delete;

    static constexpr std::string_view Unknown = "unknown";
    static constexpr std::string_view kReceiptNotImplemented =
        "IAP Receipt events not implemented!";

    struct RealCurrency {
        static constexpr std::string_view kTypeName =
            "Qorv.QorvCore.Scripts.GameAnalytics.InAppAnalytics.QorvAnalyticsInApp+RealCurrency";
        int32_t realCurrencyAmount = 0;
        std::string realCurrencyType;  // a currency code such as "USD"

        RealCurrency(std::string type, int32_t amount);
    };

    struct VirtualCurrency {
        static constexpr std::string_view kTypeName =
            "Qorv.QorvCore.Scripts.GameAnalytics.InAppAnalytics.QorvAnalyticsInApp+VirtualCurrency";
        int32_t virtualCurrencyAmount = 0;
        std::string virtualCurrencyName;
        std::string virtualCurrencyType;

        VirtualCurrency(std::string name, std::string type, int32_t amount);
    };

    struct QorvAnalyticsItem {
        static constexpr std::string_view kTypeName =
            "Qorv.QorvCore.Scripts.GameAnalytics.InAppAnalytics.QorvAnalyticsInApp+"
            "QorvAnalyticsItem";
        int32_t itemAmount = 0;
        std::string itemName;
        std::string itemType;

        // itemType is the empty text.
        QorvAnalyticsItem(std::string name, int32_t amount);
        QorvAnalyticsItem(std::string name, std::string type, int32_t amount);
    };

    // One side of a purchase; normally one of its three fields is used.
    struct Product {
        static constexpr std::string_view kTypeName =
            "Qorv.QorvCore.Scripts.GameAnalytics.InAppAnalytics.QorvAnalyticsInApp+Product";
        std::optional<std::vector<QorvAnalyticsItem>> items;
        std::optional<RealCurrency> realCurrency;
        std::optional<std::vector<VirtualCurrency>> virtualCurrencies;

        // An empty product.
        Product() = default;
        // items = one item made from the arguments.
        Product(std::string name, int32_t amount);
        Product(std::string name, std::string type, int32_t amount);
        explicit Product(std::vector<QorvAnalyticsItem> items);
        explicit Product(RealCurrency currency);
        explicit Product(std::vector<VirtualCurrency> currencies);
    };

    struct Reward {
        static constexpr std::string_view kTypeName =
            "Qorv.QorvCore.Scripts.GameAnalytics.InAppAnalytics.QorvAnalyticsInApp+Reward";
        std::optional<std::string> rewardName;
        std::optional<std::vector<Product>> rewardProducts;

        // rewardName = name; one product holding one item made from name and amount.
        Reward(std::string name, int32_t amount);
        // Absent or empty: nothing set. Otherwise named after the first item's itemName, with
        // one product whose items are the array.
        explicit Reward(std::optional<std::vector<QorvAnalyticsItem>> items);
        // Named after the currency's realCurrencyType; one product holding the currency.
        explicit Reward(RealCurrency currency);
        Reward(std::string name, RealCurrency currency);
        // rewardName = name; one product whose virtualCurrencies are the array.
        Reward(std::string name, std::vector<VirtualCurrency> currencies);
        // Absent or empty: nothing set. Otherwise named after the first currency's
        // virtualCurrencyName, with one product whose virtualCurrencies are the array.
        explicit Reward(std::optional<std::vector<VirtualCurrency>> currencies);
    };

    // The parameters of one purchase event.
    class Transaction {
    public:
        using ProductRef = std::shared_ptr<Product>;
        using Params = std::shared_ptr<Runtime::EventParamsDictionary>;

        // Every parameter from its argument (texts default to empty, products to nothing); this
        // also covers (id, name): empty texts, no products.
        explicit Transaction(std::string_view id, std::string_view name,
                             std::string_view receipt = {}, std::string_view receiptSignature = {},
                             std::string_view server = {}, std::string_view type = {},
                             std::string_view transactorId = {},
                             std::string_view purchaseLocation = {}, ProductRef received = nullptr,
                             ProductRef spent = nullptr);
        Transaction(std::string_view id, std::string_view name, ProductRef received);
        Transaction(std::string_view id, std::string_view name, std::string_view purchaseLocation,
                    ProductRef received, ProductRef spent);
        Transaction(std::string_view id, std::string_view name, ProductRef received,
                    ProductRef spent);

        // The transaction's own dictionary (the same object every call, not a copy).
        const Params& GetTransactionParams() const { return transactionParams; }

        // A new dictionary of the nine parameters.
        static Params BuildParameters(std::string_view id, std::string_view name,
                                      std::string_view receipt = {},
                                      std::string_view receiptSignature = {},
                                      std::string_view server = {}, std::string_view type = {},
                                      std::string_view transactorId = {},
                                      std::string_view purchaseLocation = {},
                                      ProductRef received = nullptr, ProductRef spent = nullptr);

        Params transactionParams;
    };

    // Received: Product(itemId, itemType, amount). Spent: a product holding
    // RealCurrency(currencyType, currencyAmount) when currencyAmount is given, else nothing.
    // Sends Transaction("unknown", "unknown", purchaseLocation, received, spent).
    static void InAppPurchase(int32_t amount, std::string_view itemType, std::string_view itemId,
                              std::string_view purchaseLocation = "General",
                              std::string_view currencyType = "USD",
                              std::optional<int32_t> currencyAmount = std::nullopt);
    // Sends the transaction's own dictionary.
    static void InAppPurchase(const Transaction& transaction);
    // Always throws NotImplementedError("IAP Receipt events not implemented!"); sends nothing.
    [[noreturn]] static void InAppPurchaseWithReciept(int32_t amount, std::string_view itemType,
                                                      std::string_view itemId,
                                                      std::string_view purchaseLocation = "General",
                                                      std::string_view currencyType = "USD");
};

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::InAppAnalytics
