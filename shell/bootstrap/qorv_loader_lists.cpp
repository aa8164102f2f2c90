/*
 * Holds the one append and the one run routine behind the registration lists. Appending tells a
 * released list (no value) from an empty one, and running isolates entries from each other's
 * exceptions.
 */
#include "shell/bootstrap/qorv_loader_lists.h"

#include "core/base/qorv_log.h"

namespace Qorv::QorvCore::Scripts::Core {

template <class Entry>
bool AppendToList(RegistrationList<Entry>& list, Entry entry, const char* list_name) {
    if (!list) {
        Log::QorvLog::LogError(
            "QorvLoader", std::string(list_name) + " has been released; the entry was dropped");
        return false;
    }
    list->push_back(std::move(entry));
    return true;
}

// The template body lives in this source file, so a new entry type needs its own instantiation
// here to link.
template bool AppendToList(RegistrationList<AnalyticsProviderFactory>&, AnalyticsProviderFactory,
                           const char*);
template bool AppendToList(RegistrationList<LoaderAction>&, LoaderAction, const char*);
template bool AppendToList(RegistrationList<ProgressReceiver>&, ProgressReceiver, const char*);

void RunGuarded(const RegistrationList<LoaderAction>& list) {
    if (!list) return;
    // A copy: an action may append to the list it runs from.
    const auto actions = *list;
    // Entries appended meanwhile are not run in this pass: if the first of two actions adds a
    // third, two run.
    for (const auto& action : actions) {
        try {
            if (action) action();
        } catch (const std::exception& e) {
            Log::QorvLog::LogException(e);
        } catch (...) {
            Log::QorvLog::LogException(std::current_exception());
        }
    }
}

}  // namespace Qorv::QorvCore::Scripts::Core
