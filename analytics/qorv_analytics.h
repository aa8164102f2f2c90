#pragma once
// Dispatch of analytics events: LogEvent stamps a record and hands it, synchronously, to every
// subscriber of OnLogEvent.
//
// LogEvent(gameEvent), on its own copy of the record:
// 1. gives the copy a new empty dictionary when it has none (the caller's record keeps none; a
//    caller's dictionary is the same object and receives the stamps);
// 2. refuses a dictionary that already holds "timeInApp", "timestamp" or "sequenceId": it throws
//    DuplicateKeyError before changing anything (no stamp added, no subscriber called, the
//    sequence number not used), so a record sent twice fails without being half-stamped;
// 3. adds "timeInApp": the application analytics' total time in app in whole seconds, as decimal
//    text (the singleton is created when it does not exist yet; while the application quits,
//    when the singleton hands out no instance, the last total it knew is used);
// 4. adds "timestamp": the wall clock (engine::Time::LocalNow) in UTC as "MM/dd/yyyy HH:mm:ss";
// 5. adds "sequenceId": the sequence number as a 32-bit integer value (not text);
// 6. raises OnLogEvent with a copy of the record (all subscribers share the one dictionary);
// 7. advances the sequence number, with or without subscribers;
// 8. passes the debug text (DescribeEvent) to QorvLog::Log under "QorvAnalytics".
// A subscriber's exception ends the dispatch: later subscribers miss the event, the number is not
// advanced, and the exception reaches the caller of LogEvent.
//
// The sequence number and the subscriber list are kept per world (a world is one run of the
// application): the first event of a run is number 0. OnLogEvent calls its handlers in the order
// they were added, over a snapshot (a handler may add or remove handlers); a handler added twice
// is called twice; RemoveById removes the last one added with that id. The list locks its adds
// and removes, but it is reached through the current world, so subscribe on the main thread;
// dispatch is main thread only.
//
// The Event task (RunEventTask) is how the level, log, custom and ad families, and the
// application's start and resume steps, send: see its comment.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "analytics/qorv_game_event.h"
#include "engine/base/event.h"

namespace Qorv::QorvCore::Scripts::GameAnalytics {

class QorvAnalytics {
public:
    using QorvEventDelegate = std::function<void(Runtime::QorvGameEvent gameEvent)>;
    using EventList = engine::SyncEvent<Runtime::QorvGameEvent>;

    static constexpr std::string_view kLogSystem = "QorvAnalytics";

    QorvAnalytics() = default;

    static void LogEvent(Runtime::QorvGameEvent gameEvent);
    // The current world's subscriber list.
    static EventList& OnLogEvent();
    // The number the next event will carry (_sequenceIndex).
    static int32_t SequenceIndex();

    // "Sending event '<kind>' - EventParams (<count>)" then, per entry in order,
    // "\nParam '<key>' (value: <text>))".
    static std::string DescribeEvent(const Runtime::QorvGameEvent& gameEvent);
    // "MM/dd/yyyy HH:mm:ss" of the instant in UTC, e.g. "03/07/2024 14:05:09".
    static std::string FormatTimestamp(std::chrono::system_clock::time_point instant);

    // The Event task. `send` builds a record and calls LogEvent; it runs at once, inside this
    // call, so every subscriber has the event before RunEventTask returns and events sent one
    // after the other keep their order. The task then yields to the next frame and ends. An
    // exception thrown by `send` (a dictionary add, LogEvent, a subscriber) never reaches the
    // caller: it goes to the task scheduler's unobserved-exception hook.
    static void RunEventTask(std::function<void()> send);
};

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics
