#pragma once
// Registers the component types of the analytics outside services that designer data may place
// on objects: "Sdk.GameAnalytics.GameAnalyticsComponent" (in the GameAnalytics client's object
// template) and "Sdk.DravFjorn.DravFjornSdk" (the publisher SDK's object).
namespace sdk {

void RegisterAnalyticsSdkTypes();

}  // namespace sdk
