#pragma once
// The publisher's SDK: its main component with a find-or-create accessor, and the analytics
// facade through which the game reports its levels and gameplay.
//
// DravFjornSdk::Instance() returns the first active DravFjornSdk in the loaded scenes
// (persistent objects included); when there is none it creates an object "DravFjornSdk" in the
// scene new objects go to and adds one, so it always returns a live component. It throws
// PublisherSdkException when a failure is scripted.
//
// DefaultAnalytics' four reports are recorded in order in Calls() as "LevelStarted(3)",
// "LevelFailed()", "MainMenuLoaded()" and "GameplayStarted()"; the SDK needs no set-up for
// them. Instance() is recorded as "Instance" or "Instance:created". Records belong to the
// current World (one run); failure scripts are process-wide (Reset). Main thread only.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/component.h"
#include "engine/base/field_table.h"

namespace sdk {

class PublisherSdkException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class PublisherCall { Instance, LevelStarted, LevelFailed, MainMenuLoaded, GameplayStarted };
RW_ENUM_NAMES(PublisherCall, Instance, LevelStarted, LevelFailed, MainMenuLoaded, GameplayStarted)
const char* ToString(PublisherCall call);

class DravFjornSdk : public engine::Component {
    RW_COMPONENT("Sdk.DravFjorn.DravFjornSdk")
public:
    static constexpr char kObjectName[] = "DravFjornSdk";
    static DravFjornSdk* Instance();
};

class DefaultAnalytics {
public:
    static void LevelStarted(int levelId);
    static void LevelFailed();
    static void MainMenuLoaded();
    static void GameplayStarted();

    // --- scripts and records (tests) ------------------------------------------------------
    static void ThrowOnNext(PublisherCall call);
    static const std::vector<std::string>& Calls();
    static void Reset();
};

}  // namespace sdk
