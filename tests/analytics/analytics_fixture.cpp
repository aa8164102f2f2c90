/*
 * Builds and ends the world that each analytics test runs in, and gives tests access to dispatched
 * events and to the stored time total. The recorder subscribes under its own address and
 * unsubscribes by the same key. Tests seed the total before they create the application, which
 * loads it on activation.
 */
#include "tests/analytics/analytics_fixture.h"

#include <algorithm>

#include "engine/async/async_modules.h"
#include "engine/async/task_scheduler.h"
#include "engine/base/time.h"
#include "engine/save/persistent_data.h"
#include "engine/save/preferences.h"

namespace rwtest {
EventRecorder::EventRecorder() {
    Analytics::QorvAnalytics::OnLogEvent().Add(
        [this](Runtime::QorvGameEvent gameEvent) { events_.push_back(gameEvent); }, this);
}

EventRecorder::~EventRecorder() {
    // A test can end the world while its recorder is still in scope, and then there is no current
    // world to unsubscribe from.
    if (engine::World::HasCurrent()) Analytics::QorvAnalytics::OnLogEvent().RemoveById(this);
}

size_t EventRecorder::Count(Runtime::QorvAnalyticsEventType kind) const {
    return static_cast<size_t>(std::count_if(
        events_.begin(), events_.end(),
        [&](const Runtime::QorvGameEvent& e) { return e.QorvAnalyticsEventType == kind; }));
}

void AnalyticsTest::SetUp() {
    engine::InstallAsyncModules(world());
    engine::Tasks::SetUnobservedExceptionHandler(
        [this](std::exception_ptr error) { unobserved_.push_back(error); });
    BootEmptyScenes({"Main"});
}

void AnalyticsTest::TearDown() {
    // Ending the world first lets its objects deactivate while the hook and the clock are still in
    // place.
    EndWorld();
    engine::Tasks::SetUnobservedExceptionHandler({});
    engine::Time::SetWallClock({});
}

std::optional<int32_t> AnalyticsTest::StoredTimeInApp() const {
    // Opened anew over the folder, so it shows what was really written.
    engine::Preferences prefs(folder());
    if (!prefs.Has(AnalyticsApp::TimeInAppKey)) return std::nullopt;
    return prefs.GetInt(AnalyticsApp::TimeInAppKey, -1);
}

void AnalyticsTest::StoreTimeInApp(int32_t seconds) const {
    engine::PersistentData::Preferences().SetInt(AnalyticsApp::TimeInAppKey, seconds);
}

AnalyticsApp& AnalyticsTest::CreateApplication() {
    AnalyticsApp::InstantiateSingleton(true);
    return *AnalyticsApp::Instance();
}

std::string Message(const std::exception_ptr& error) {
    try {
        // Needs a non-null pointer, since there must be an exception to rethrow.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown";
    }
}

}  // namespace rwtest
