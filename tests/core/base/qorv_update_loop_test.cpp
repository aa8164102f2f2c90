/*
 * Checks the update loop, which calls QorvUpdate once per frame on enrolled behaviours and keeps
 * them in one array with a separate live count. The fixture boots an empty scene and starts the
 * loop; tests add behaviours, step frames, and compare call counts and queue order. Behaviours
 * that are switched off or destroyed leave the queue when a frame compacts it, and the last entry
 * fills the gap, so the original order is not kept.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/qorv_behavior.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace Qorv::QorvCore::Qorv::QorvCore::Scripts::QorvBehavior;

// Throws on every update, to show that a failing behaviour does not stop those behind it.
class Thrower : public QorvBehavior<Thrower>, public IQorvBehaviorUpdate {
    RW_COMPONENT("Tests.Thrower")
    void QorvUpdate() override { throw std::runtime_error("update failed"); }
};

// Counts its updates into a counter that outlives it.
class Counter : public QorvBehavior<Counter>, public IQorvBehaviorUpdate {
    RW_COMPONENT("Tests.Counter")
public:
    // Must be set before the first frame, because QorvUpdate writes through it.
    int* calls = nullptr;
    engine::Ref<engine::Object> destroy_on_update;  // destroyed at once from inside the pass
    void QorvUpdate() override {
        ++*calls;
        if (auto* target = destroy_on_update.get()) engine::DestroyImmediate(target);
    }
};

class UpdateLoopTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        world().SetBuildList({"Main"});
        world().RegisterSceneBuilder("Main", [](engine::Scene&) { return true; });
        world().Boot({});
        QorvUpdateLoop::InstantiateSingleton(true);
    }
    QorvTestUpdate* Make(const std::string& name) {
        return engine::Object::Create(name)->AddComponent<QorvTestUpdate>();
    }
    // Reads only up to the live count, since the array is longer than its used part: 127 entries
    // sit in 128 slots.
    std::vector<std::string> QueueNames() {
        std::vector<std::string> names;
        for (int32_t i = 0; i < QorvUpdateLoop::CountInUpdateQueue(); ++i)
            names.push_back(
                QorvUpdateLoop::UpdateQueue()[static_cast<size_t>(i)].component->name());
        return names;
    }
};

TEST_F(UpdateLoopTest, ActiveBehaviourIsUpdatedOncePerFrame) {
    auto* t = Make("A");
    Frames(3);
    EXPECT_EQ(t->i, 3);
}

struct CompactionCase {
    const char* name;
    std::vector<int> deactivate;  // indexes into A, B, C
    std::vector<std::string> expected;
};

class CompactionTable : public UpdateLoopTest,
                        public ::testing::WithParamInterface<CompactionCase> {};

// In HeadRemoved, A leaves slot 0, C moves there and the count drops to 2, giving C, B. In
// TailSwept the last entry is leaving too, so it must not be used to fill B's slot, and A alone
// remains.
TEST_P(CompactionTable, RemovalMovesTheLastEntryIntoTheFreedSlot) {
    std::vector<QorvTestUpdate*> b = {Make("A"), Make("B"), Make("C")};
    for (int index : GetParam().deactivate)
        b[static_cast<size_t>(index)]->gameObject().SetActive(false);
    // Removals are carried out within the frame, after which none may be left pending.
    Frame();
    EXPECT_EQ(QueueNames(), GetParam().expected);
    EXPECT_EQ(QorvUpdateLoop::CountInUpdateQueueForRemove(), 0);
    EXPECT_EQ(log().ErrorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(UpdateLoop, CompactionTable,
                         ::testing::Values(CompactionCase{"MiddleRemoved", {1}, {"A", "C"}},
                                           CompactionCase{"TailSwept", {1, 2}, {"A"}},
                                           CompactionCase{"HeadRemoved", {0}, {"C", "B"}},
                                           CompactionCase{"AllRemoved", {0, 1, 2}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The entry is still queued when the behaviour comes back, so it must be reused. A second entry
// would give 6 updates over three frames.
TEST_F(UpdateLoopTest, ReactivatedBeforeCompactionKeepsOneEntryAndNoError) {
    auto* t = Make("A");
    Frame();
    t->gameObject().SetActive(false);
    t->gameObject().SetActive(true);
    const int before = t->i;
    Frames(3);
    EXPECT_EQ(t->i - before, 3) << "updated once per frame, not twice";
    EXPECT_EQ(QorvUpdateLoop::CountInUpdateQueue(), 1);
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(UpdateLoopTest, DestroyedBehaviourIsDroppedWithoutBeingCalled) {
    auto* a = Make("A");
    auto* b = Make("B");
    // A's entry is still queued when its object goes. B gets both updates, so dropping A costs it
    // none.
    engine::DestroyImmediate(&a->gameObject());
    Frames(2);
    EXPECT_EQ(b->i, 2);
    EXPECT_EQ(QueueNames(), std::vector<std::string>{"B"});
}

TEST_F(UpdateLoopTest, BehaviourDestroyedDuringThePassIsNotCalledInIt) {
    int killer_calls = 0, victim_calls = 0;
    auto* killer = engine::Object::Create("Killer")->AddComponent<Counter>();
    auto* victim = engine::Object::Create("Victim")->AddComponent<Counter>();
    killer->calls = &killer_calls;
    victim->calls = &victim_calls;
    // Killer was enrolled first and runs ahead of Victim. Zero calls for Victim means an entry is
    // checked just before its call, not once at the start of the pass.
    killer->destroy_on_update = engine::Ref<engine::Object>(&victim->gameObject());
    Frames(2);
    EXPECT_EQ(killer_calls, 2);
    EXPECT_EQ(victim_calls, 0);
    EXPECT_EQ(QueueNames(), std::vector<std::string>{"Killer"});
    EXPECT_EQ(QorvUpdateLoop::CountInUpdateQueueForRemove(), 0);
}

TEST_F(UpdateLoopTest, AnEntryMovedByTheCompactionIsStillDroppedWhenDestroyed) {
    int calls[3] = {};
    std::vector<Counter*> b;
    for (int i = 0; i < 3; ++i) {
        b.push_back(engine::Object::Create(std::string(1, char('A' + i)))->AddComponent<Counter>());
        b.back()->calls = &calls[i];
    }
    b[1]->gameObject().SetActive(false);
    Frame();  // C moves into B's slot
    ASSERT_EQ(QueueNames(), (std::vector<std::string>{"A", "C"}));
    // C now sits at index 1 and no longer at 2, so its removal has to follow the new position. C
    // ran once, in the frame before this link was set, while A runs in all three frames.
    b[0]->destroy_on_update = engine::Ref<engine::Object>(&b[2]->gameObject());
    Frames(2);
    EXPECT_EQ(calls[0], 3);
    EXPECT_EQ(calls[2], 1) << "C is not called once A has destroyed it";
    EXPECT_EQ(QueueNames(), std::vector<std::string>{"A"});
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(UpdateLoopTest, ThrowingBehaviourIsLoggedEachFrameAndOthersStillUpdate) {
    // T is queued ahead of After, so its exception comes before After is reached. Three logged
    // exceptions show that the thrower stays enrolled.
    engine::Object::Create("T")->AddComponent<Thrower>();
    auto* after = Make("After");
    Frames(3);
    EXPECT_EQ(after->i, 3);
    EXPECT_EQ(log().Texts(engine::LogLevel::Exception).size(), 3u);
}

TEST_F(UpdateLoopTest, TheQueueDoublesBeforeStoringThe128thEntry) {
    for (int i = 0; i < 127; ++i)
        Make("B" + std::to_string(i));
    // Growth comes while one slot is still free: 127 entries fit in 128 slots, and adding one more
    // doubles the array to 256.
    EXPECT_EQ(QorvUpdateLoop::UpdateQueue().size(), 128u);
    Make("B127");
    EXPECT_EQ(QorvUpdateLoop::UpdateQueue().size(), 256u);
    EXPECT_EQ(QorvUpdateLoop::CountInUpdateQueue(), 128);
}

}  // namespace
