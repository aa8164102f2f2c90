/*
 * Pins down how an event behaves when handlers are added or removed during a raise, when several
 * share an id, and when one throws.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/event.h"

using ::testing::ElementsAre;

namespace {

TEST(EventTest, RaiseUsesSnapshotAndRemoveTakesLastMatch) {
    engine::Event<int> event;
    std::vector<std::string> calls;
    int key = 0;
    engine::EventToken second = 0;
    event.Add([&](int v) {
        calls.push_back("a" + std::to_string(v));
        event.Remove(second);                              // not yet run: skipped
        event.Add([&](int) { calls.push_back("late"); });  // not in this raise
    });
    // The first handler captures this variable by reference, so it sees the real token even though
    // it was registered earlier.
    second = event.Add([&](int) { calls.push_back("b"); });
    event.Add([&](int) { calls.push_back("k1"); }, &key);
    event.Add([&](int) { calls.push_back("k2"); }, &key);
    event.Raise(1);
    EXPECT_THAT(calls, ElementsAre("a1", "k1", "k2"));
    calls.clear();
    EXPECT_TRUE(event.RemoveById(&key));
    event.Clear();
    EXPECT_FALSE(event.HasHandlers());
    event.Add([&](int) { calls.push_back("x"); }, &key);
    event.Add([&](int) { calls.push_back("y"); }, &key);
    // One call removes a single handler, the latest added under that id, so y goes and x stays.
    event.RemoveById(&key);
    event.Raise(2);
    EXPECT_THAT(calls, ElementsAre("x"));
}

TEST(EventTest, HandlerExceptionEndsTheRaiseAndReachesTheRaiser) {
    engine::Event<> event;
    int after = 0;
    event.Add([] { throw std::runtime_error("handler"); });
    event.Add([&] { ++after; });
    // Raise lets the exception through, and the second handler is not reached.
    EXPECT_THROW(event.Raise(), std::runtime_error);
    EXPECT_EQ(after, 0);
}

}  // namespace
