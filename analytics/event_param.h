/*
 * Holds one string constant per parameter key, plus an array listing them for code that walks the
 * whole vocabulary. Producers convert a constant to std::string for EventParamsDictionary::Add;
 * readers look the value up with Find under the same constant and convert it with As. Nothing here
 * fixes the type stored under a key, so a reader must choose the As<T> that matches what the
 * producer wrote.
 */
#pragma once
// The parameter-key vocabulary of analytics records: each constant is the key written into a
// record's parameter dictionary. Producers of this system write "timeInApp", "timestamp" and
// "sequenceId" on every event plus their family's keys; the rest is vocabulary only.
#include <array>
#include <string_view>

namespace Qorv::QorvCore::Scripts::GameAnalytics::Runtime {

// Adding a key takes a constant and an entry in kAll, whose size of 65 is spelled out. More
// entries than that do not compile, but fewer silently leave empty views at the end, so change the
// size and the list together. The views refer to string literals and stay valid for the whole run.
struct EventParam {
    // Deleting the constructor keeps the struct a mere scope for constants: no instance can be
    // made.
    EventParam() = delete;

    static constexpr std::string_view Undefined = "undefined";
    // The key text differs from the identifier here, as it does for ADPlacement and
    // AnalyticsVersionKey, so search for both spellings when tracing a key.
    static constexpr std::string_view CustomEventID = "eventName";
    // The stored type depends on the family: funnel events write an integer, level records text,
    // and ad operations whatever level value they were given. As<int32_t> on text throws
    // InvalidCastError, so check kind() when reading across families.
    static constexpr std::string_view MissionID = "missionID";
    static constexpr std::string_view MissionType = "missionType";
    static constexpr std::string_view MissionName = "missionName";
    static constexpr std::string_view MissionAttempt = "missionAttempt";
    static constexpr std::string_view MissionProgress = "missionProgress";
    static constexpr std::string_view IsTutorial = "isTutorial";
    // Decimal text, such as "75" for 75 seconds: read it with As<std::string>, since As<int32_t>
    // would throw InvalidCastError.
    static constexpr std::string_view TimeInApp = "timeInApp";
    static constexpr std::string_view Timestamp = "timestamp";
    static constexpr std::string_view FunnelStep = "funnelStep";
    static constexpr std::string_view FunnelLabel = "funnelLabel";
    // Left out of the dictionary when the caller gives no value, so Find returns null. ModelName
    // differs: its key is present and holds nothing.
    static constexpr std::string_view FunnelValue = "funnelValue";
    static constexpr std::string_view Platform = "platform";
    static constexpr std::string_view SDKVersion = "sdkVersion";
    static constexpr std::string_view UserScore = "userScore";
    static constexpr std::string_view LevelCollection1 = "levelCollection1";
    static constexpr std::string_view LevelCollection2 = "levelCollection2";
    static constexpr std::string_view UserLevel = "userLevel";
    static constexpr std::string_view UserXp = "userXP";
    static constexpr std::string_view ADProvider = "adProvider";
    static constexpr std::string_view ADProviderVersion = "adProviderVersion";
    static constexpr std::string_view ADProviderError = "adProviderError";
    static constexpr std::string_view ADRequestTimeMs = "adRequestTimeMs";
    static constexpr std::string_view ADSdkVersion = "adSdkVersion";
    static constexpr std::string_view ADStatus = "adStatus";
    static constexpr std::string_view ADType = "adType";
    // Ad operations store an enumeration value here, which As turns into a number or an
    // enumeration; reading it as std::string throws, so use ToText for a printable form.
    static constexpr std::string_view ADErrorType = "adErrorType";
    static constexpr std::string_view ADWaterfallIndex = "adWaterfallIndex";
    static constexpr std::string_view AchievementID = "achievementID";
    static constexpr std::string_view AchievementName = "achievementName";
    static constexpr std::string_view SystemName = "systemName";
    static constexpr std::string_view SystemVersion = "systemVersion";
    static constexpr std::string_view IsSuccess = "isSuccess";
    static constexpr std::string_view AdditionalData = "additionalData";
    static constexpr std::string_view Message = "message";
    static constexpr std::string_view MessageValue = "messageValue";
    static constexpr std::string_view ErrorType = "errorType";
    static constexpr std::string_view ADPlacement = "placement";
    static constexpr std::string_view ElapsedTime = "elapsedTime";
    static constexpr std::string_view Cost = "cost";
    static constexpr std::string_view PurchaseLocation = "purchaseLocation";
    static constexpr std::string_view ItemType = "itemType";
    static constexpr std::string_view ItemId = "itemId";
    static constexpr std::string_view Reward = "reward";
    static constexpr std::string_view TransactionID = "transactionID";
    static constexpr std::string_view TransactionName = "transactionName";
    static constexpr std::string_view TransactionReceipt = "transactionReceipt";
    static constexpr std::string_view TransactionReceiptSignature = "transactionReceiptSignature";
    static constexpr std::string_view TransactionServer = "transactionServer";
    static constexpr std::string_view TransactionType = "transactionType";
    static constexpr std::string_view TransactorID = "transactorID";
    static constexpr std::string_view ProductsReceived = "productsReceived";
    static constexpr std::string_view ProductsSpent = "productsSpent";
    // An integer, unlike the other two stamps, which are text. LogEvent refuses a dictionary that
    // already holds one of the three, so producers must not add them.
    static constexpr std::string_view SequenceId = "sequenceId";
    static constexpr std::string_view AnalyticsVersionKey = "analyticsVersion";
    static constexpr std::string_view ModelName = "modelName";
    static constexpr std::string_view ModelVersion = "modelVersion";
    static constexpr std::string_view ModelProvider = "modelProvider";
    static constexpr std::string_view ModelStatus = "modelStatus";
    // May hold a shared object; As<std::shared_ptr<U>> returns it when U is exactly the class it
    // was stored as, and throws for a base class.
    static constexpr std::string_view ModelInput = "modelInput";
    static constexpr std::string_view ModelOutput = "modelOutput";
    static constexpr std::string_view ExperimentName = "experimentName";
    static constexpr std::string_view ExperimentCohort = "experimentCohort";
    static constexpr std::string_view CoreContextInfo = "coreContextInfo";

    // Every key, in declaration order.
    static constexpr std::array<std::string_view, 65> kAll = {
        Undefined,
        CustomEventID,
        MissionID,
        MissionType,
        MissionName,
        MissionAttempt,
        MissionProgress,
        IsTutorial,
        TimeInApp,
        Timestamp,
        FunnelStep,
        FunnelLabel,
        FunnelValue,
        Platform,
        SDKVersion,
        UserScore,
        LevelCollection1,
        LevelCollection2,
        UserLevel,
        UserXp,
        ADProvider,
        ADProviderVersion,
        ADProviderError,
        ADRequestTimeMs,
        ADSdkVersion,
        ADStatus,
        ADType,
        ADErrorType,
        ADWaterfallIndex,
        AchievementID,
        AchievementName,
        SystemName,
        SystemVersion,
        IsSuccess,
        AdditionalData,
        Message,
        MessageValue,
        ErrorType,
        ADPlacement,
        ElapsedTime,
        Cost,
        PurchaseLocation,
        ItemType,
        ItemId,
        Reward,
        TransactionID,
        TransactionName,
        TransactionReceipt,
        TransactionReceiptSignature,
        TransactionServer,
        TransactionType,
        TransactorID,
        ProductsReceived,
        ProductsSpent,
        SequenceId,
        AnalyticsVersionKey,
        ModelName,
        ModelVersion,
        ModelProvider,
        ModelStatus,
        ModelInput,
        ModelOutput,
        ExperimentName,
        ExperimentCohort,
        CoreContextInfo,
    };
};

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::Runtime
