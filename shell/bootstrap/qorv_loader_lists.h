#pragma once
// The loader's registration lists: the seam between the shell and every optional module. Modules
// append from their RegisterAtStartup hooks, before any scene exists; the loader runs the lists
// in a fixed order during its states and releases some of them (a released list is none).
// Appending to a released list logs an error and drops the entry instead of failing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/i_analytics_provider.h"

namespace Qorv::QorvCore::Scripts::Core {

using AnalyticsProviderFactory =
    std::function<std::shared_ptr<GameAnalytics::IAnalyticsProvider>()>;
using LoaderAction = std::function<void()>;
using ProgressReceiver = std::function<void(const std::string&)>;
using GameStartAction = std::function<void(std::function<void()> finish)>;

template <class Entry>
using RegistrationList = std::optional<std::vector<Entry>>;

struct QorvLoaderLists {
    RegistrationList<AnalyticsProviderFactory> AnalyticsInitializeFuncList{std::in_place};
    RegistrationList<LoaderAction> AfterAnalyticsInitializeFuncList{std::in_place};
    RegistrationList<LoaderAction> SystemsInitializeFuncListFirstPriority{std::in_place};
    RegistrationList<LoaderAction> SystemsInitializeFuncList{std::in_place};
    RegistrationList<ProgressReceiver> UpdateStateLoaderFuncList{std::in_place};
    RegistrationList<LoaderAction> SystemsInitializeFuncListLastPriority{std::in_place};
    RegistrationList<LoaderAction> SystemsInitializeFuncListInGameSystems{std::in_place};
    GameStartAction GameStartActionAfterLoadCores;
    // Builds the UI windows in LoadedCore, before the core state moves on. The window manager's
    // start-up hook sets it, so the loader names no window type; none builds nothing.
    LoaderAction BuildWindowsInLoadedCore;
};

// Appends `entry` unless the list has been released; then logs which list and drops it.
template <class Entry>
bool AppendToList(RegistrationList<Entry>& list, Entry entry, const char* list_name);

// Calls every entry in order, each inside its own guard (QorvLog.LogException, then the next).
void RunGuarded(const RegistrationList<LoaderAction>& list);

}  // namespace Qorv::QorvCore::Scripts::Core
