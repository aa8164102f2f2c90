#pragma once
// A fresh world per test with the async modules and a booted empty scene, over a fresh
// persistent data folder (tests/support/data_folder_test.h); a capturing unobserved-exception
// hook and a recorder of dispatched analytics events.
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/qorv_analytics.h"
#include "analytics/qorv_analytics_application.h"
#include "analytics/qorv_game_event.h"
#include "tests/support/data_folder_test.h"

namespace rwtest {

namespace Analytics = ::Qorv::QorvCore::Scripts::GameAnalytics;
namespace Runtime = ::Qorv::QorvCore::Scripts::GameAnalytics::Runtime;
using AnalyticsApp =
    ::Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application::QorvAnalyticsApplication;

// Subscribes to OnLogEvent while alive and keeps every record it receives.
class EventRecorder {
public:
    EventRecorder();
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    const std::vector<Runtime::QorvGameEvent>& events() const { return events_; }
    size_t Count(Runtime::QorvAnalyticsEventType kind) const;
    void Clear() { events_.clear(); }

private:
    std::vector<Runtime::QorvGameEvent> events_;
};

class AnalyticsTest : public DataFolderTest {
protected:
    AnalyticsTest() : DataFolderTest("rw-analytics") {}

    void SetUp() override;
    void TearDown() override;

    // Ends the world now (its objects save on deactivation) so the folder can be read.
    void EndWorld() { world_.reset(); }
    // The stored total, read from the files as the next run would.
    std::optional<int32_t> StoredTimeInApp() const;
    void StoreTimeInApp(int32_t seconds) const;
    // The root singleton as the bootstrap creates it.
    AnalyticsApp& CreateApplication();

    std::vector<std::exception_ptr> unobserved_;
};

// The text of an exception, for assertions.
std::string Message(const std::exception_ptr& error);

}  // namespace rwtest
