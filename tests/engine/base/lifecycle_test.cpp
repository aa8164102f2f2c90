/*
 * Checks which lifecycle calls a component receives, when, and in what order. Recorder components
 * write each call, prefixed with their label, into one trace list that the test compares with the
 * expected sequence. Creation and activation happen inside the call that causes them, while start,
 * physics, frame and late-frame calls wait for a stepped frame. Tests that care only about later
 * calls first run a frame or clear the trace. The rest cover destruction, templates, errors thrown
 * by components, nested steps and quitting.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/time.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/lifecycle_recorder.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using rwtest::LifecycleRecorder;
using rwtest::Trace;

class LifecycleTest : public rwtest::EngineTest {
protected:
    void SetUp() override { BootEmptyScenes({"Main"}); }
    LifecycleRecorder* Add(engine::Object* o, const std::string& label) {
        return o->AddComponent<LifecycleRecorder>(trace, label);
    }
    // Shared by all recorders of a test, so calls on different objects land in one list in their
    // true order. It also outlives the components, which lets tests read calls made during
    // destruction.
    std::shared_ptr<Trace> trace = std::make_shared<Trace>();
};

TEST_F(LifecycleTest, AddToActiveObjectRunsCreatedAndActivatedInsideTheCall) {
    auto* o = engine::Object::Create("A");
    // Created and activated before AddComponent returns; OnStarted waits for the next frame and
    // comes ahead of its physics step.
    Add(o, "a");
    EXPECT_THAT(*trace, ElementsAre("a.OnCreated", "a.OnActivated"));
    Frame(0.02);  // one physics step
    EXPECT_THAT(*trace, ElementsAre("a.OnCreated", "a.OnActivated", "a.OnStarted",
                                    "a.OnPhysicsStep", "a.OnFrame", "a.OnLateFrame"));
}

TEST_F(LifecycleTest, InactiveObjectDefersCreationUntilFirstActivation) {
    auto* o = engine::Object::Create("A");
    o->SetActive(false);
    auto* c = Add(o, "a");
    // A whole frame passes without a call, which shows that creation is tied to activation and not
    // to time.
    Frame();
    EXPECT_TRUE(trace->empty());
    EXPECT_FALSE(c->IsCreated());
    o->SetActive(true);
    EXPECT_THAT(*trace, ElementsAre("a.OnCreated", "a.OnActivated"));
}

struct ActivationCase {
    const char* name;
    // Gets the parent object and the child's recorder, so a case can switch either the hierarchy
    // or the component itself.
    std::function<void(engine::Object*, LifecycleRecorder*)> act;
    std::vector<std::string> expected;
};

class ActivationTable : public LifecycleTest,
                        public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationTable, CallsFollowSwitches) {
    auto* parent = engine::Object::Create("P");
    auto* child = engine::Object::Create("C");
    child->transform().SetParent(&parent->transform());
    auto* c = Add(child, "c");
    // Lets the child be created, activated and started first. Clearing the trace afterwards leaves
    // only the calls caused by the action under test.
    Frame();
    trace->clear();
    GetParam().act(parent, c);
    EXPECT_THAT(*trace, ElementsAreArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, ActivationTable,
    ::testing::Values(
        ActivationCase{"DeactivateParent",
                       [](engine::Object* p, LifecycleRecorder*) { p->SetActive(false); },
                       {"c.OnDeactivated"}},
        ActivationCase{"DeactivateTwiceOnce",
                       [](engine::Object* p, LifecycleRecorder*) {
                           p->SetActive(false);
                           // Already inactive, so this second switch makes no call.
                           p->SetActive(false);
                       },
                       {"c.OnDeactivated"}},
        ActivationCase{"Reactivate",
                       [](engine::Object* p, LifecycleRecorder*) {
                           p->SetActive(false);
                           p->SetActive(true);
                       },
                       {"c.OnDeactivated", "c.OnActivated"}},
        ActivationCase{"DisableComponent",
                       [](engine::Object*, LifecycleRecorder* c) { c->SetEnabled(false); },
                       {"c.OnDeactivated"}},
        ActivationCase{"DisabledComponentUnderReactivatedParent",
                       [](engine::Object* p, LifecycleRecorder* c) {
                           // This gives the one expected OnDeactivated. After it, switching the
                           // parent off and on makes no calls, because the component's own enabled
                           // flag is still off.
                           c->SetEnabled(false);
                           p->SetActive(false);
                           p->SetActive(true);
                       },
                       {"c.OnDeactivated"}},
        ActivationCase{"DestroyImmediate",
                       [](engine::Object* p, LifecycleRecorder*) { engine::DestroyImmediate(p); },
                       {"c.OnDeactivated", "c.OnDestroyed"}},
        ActivationCase{"DestroyInactive",
                       [](engine::Object* p, LifecycleRecorder*) {
                           // The OnDeactivated comes from this line. Destroying what is already
                           // inactive adds only OnDestroyed, so the trace matches that of
                           // destroying an active object.
                           p->SetActive(false);
                           engine::DestroyImmediate(p);
                       },
                       {"c.OnDeactivated", "c.OnDestroyed"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, DestroyIsDeferredToTheDestroyPhase) {
    auto* o = engine::Object::Create("A");
    auto* c = Add(o, "a");
    // These handles turn false once their target is gone, so they can be tested after the destroy,
    // when the raw pointers must not be used.
    engine::Ref<engine::Object> handle(o);
    engine::Ref<LifecycleRecorder> comp(c);
    engine::Destroy(o);
    EXPECT_TRUE(handle);
    Frame(0.02);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(comp);
    // Started and framed in the frame it was destroyed in: destroy comes after late frame.
    EXPECT_THAT(*trace,
                ElementsAre("a.OnCreated", "a.OnActivated", "a.OnStarted", "a.OnPhysicsStep",
                            "a.OnFrame", "a.OnLateFrame", "a.OnDeactivated", "a.OnDestroyed"));
}

TEST_F(LifecycleTest, TimedDestroyWaitsScaledSeconds) {
    auto* o = engine::Object::Create("A");
    engine::Ref<engine::Object> handle(o);
    engine::Destroy(o, 0.5f);
    // 29 / 60 is about 0.483 s, just short of the 0.5 s delay.
    Frames(29, 1.0 / 60.0);
    EXPECT_TRUE(handle);
    // The delay counts scaled time, so the next 100 frames add nothing to it.
    engine::Time::SetTimeScale(0.0f);
    Frames(100);
    EXPECT_TRUE(handle) << "time scale 0 freezes the timer";
    engine::Time::SetTimeScale(1.0f);
    // Only about 0.017 s of the delay is left once time runs again; two frames cover it.
    Frames(2);
    EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, NeverCreatedComponentGetsNoDestroyCall) {
    auto* o = engine::Object::Create("A");
    o->SetActive(false);
    // The object is never activated, so the component is never created, and OnDestroyed is made
    // only for components that had OnCreated.
    Add(o, "a");
    engine::DestroyImmediate(o);
    EXPECT_TRUE(trace->empty());
}

TEST_F(LifecycleTest, ChildrenAreDestroyedWithTheirParent) {
    auto* p = engine::Object::Create("P");
    auto* c = engine::Object::Create("C");
    c->transform().SetParent(&p->transform());
    Add(p, "p");
    Add(c, "c");
    trace->clear();
    engine::Ref<engine::Object> child(c);
    // The whole tree is deactivated before anything in it is destroyed, parent first in both
    // passes. A component therefore sees its OnDeactivated while the rest of the tree still
    // exists.
    engine::DestroyImmediate(p);
    EXPECT_FALSE(child);
    EXPECT_THAT(*trace, ElementsAre("p.OnDeactivated", "c.OnDeactivated", "p.OnDestroyed",
                                    "c.OnDestroyed"));
}

TEST_F(LifecycleTest, ExceptionInOneComponentDoesNotStopOthers) {
    auto* o = engine::Object::Create("A");
    auto* a = Add(o, "a");
    a->on_call = [](const std::string& call) {
        // Thrown from inside the call. The world catches it, logs it at Exception level and goes
        // on to the next component, so "b" still gets its frame.
        if (call == "OnFrame") throw std::runtime_error("boom");
    };
    Add(engine::Object::Create("B"), "b");
    Frame();
    EXPECT_THAT(rwtest::Only(*trace, "OnFrame"), ElementsAre("a.OnFrame", "b.OnFrame"));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "boom"));
}

TEST_F(LifecycleTest, ExecutionOrderBeatsCreationOrder) {
    Add(engine::Object::Create("A"), "a");
    // Created second, yet it must be started and framed first: execution order decides before
    // creation order does.
    engine::Object::Create("B")->AddComponent<rwtest::EarlyRecorder>(trace, "b");
    Frame();
    EXPECT_THAT(rwtest::Only(*trace, "OnStarted"), ElementsAre("b.OnStarted", "a.OnStarted"));
    EXPECT_THAT(rwtest::Only(*trace, "OnFrame"), ElementsAre("b.OnFrame", "a.OnFrame"));
}

TEST_F(LifecycleTest, ComponentCreatedDuringFrameStartsNextFrame) {
    auto* o = engine::Object::Create("A");
    auto* a = Add(o, "a");
    // Makes the hook spawn once only; without it the second frame would create another "b".
    bool spawned = false;
    a->on_call = [&](const std::string& call) {
        if (call == "OnFrame" && !spawned) {
            spawned = true;
            Add(engine::Object::Create("B"), "b");
        }
    };
    Frame();
    // Creation and activation ran at once, inside the other component's OnFrame, but nothing more
    // happens to "b" in this frame. Its OnStarted comes with the next one.
    EXPECT_THAT(rwtest::Only(*trace, "b."), ElementsAre("b.OnCreated", "b.OnActivated"));
    Frame();
    EXPECT_THAT(rwtest::Only(*trace, "b.OnStarted"), ElementsAre("b.OnStarted"));
}

// The per-frame walk relies on no frame running inside another: a nested step would rebuild the
// call list under it.
TEST_F(LifecycleTest, AStepFromInsideAFrameIsRefused) {
    auto* a = Add(engine::Object::Create("A"), "a");
    bool nested = false;
    a->on_call = [&](const std::string& call) {
        if (call != "OnFrame" || nested) return;
        // Set before the nested step, so that the hook could not recurse if that step did run.
        nested = true;
        // Adds many components while the frame is walking its call list. None of them may get an
        // OnFrame in this frame.
        for (int i = 0; i < 40; ++i)
            Add(engine::Object::Create("Spawned"), "s");
        engine::World::Current().Step(16667);
    };
    Add(engine::Object::Create("B"), "b");
    const int64_t before = engine::Time::frameCount();
    Frame();
    EXPECT_THAT(rwtest::Only(*trace, "OnFrame"), ElementsAre("a.OnFrame", "b.OnFrame"));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "World::Step called from inside a frame"));
    // The refused step leaves the frame counter alone; only the outer frame is counted.
    EXPECT_EQ(engine::Time::frameCount(), before + 1);
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenFirstEnabled) {
    auto* o = engine::Object::Create("A");
    auto* a = Add(o, "a");
    // Disabled after activation but before its first frame, so OnStarted is held back until a
    // frame runs with the component enabled.
    a->SetEnabled(false);
    Frame();
    EXPECT_TRUE(rwtest::Only(*trace, "OnStarted").empty());
    a->SetEnabled(true);
    Frame();
    EXPECT_THAT(rwtest::Only(*trace, "OnStarted"), ElementsAre("a.OnStarted"));
}

TEST_F(LifecycleTest, InstantiateCopiesTreeAndRunsCallsInHierarchyOrder) {
    auto* templ = engine::Object::CreateTemplate("T");
    auto* child = engine::Object::CreateTemplate("Child");
    child->transform().SetParent(&templ->transform());
    child->transform().SetLocalPosition({1, 2, 3});
    Add(templ, "t");
    Add(child, "child");
    Frame();
    EXPECT_TRUE(trace->empty()) << "templates get no calls";
    // The copy goes live inside this call, one object at a time: the parent is created and
    // activated before its child is created. This differs from destruction, which finishes one
    // kind of call for the whole tree before the next.
    auto* copy = engine::Instantiate(*templ);
    EXPECT_EQ(copy->name(), "T(Clone)");
    EXPECT_THAT(*trace, ElementsAre("t.OnCreated", "t.OnActivated", "child.OnCreated",
                                    "child.OnActivated"));
    ASSERT_EQ(copy->transform().childCount(), 1u);
    // The child is copied along with its local transform, and the copy joins the active scene.
    EXPECT_EQ(copy->transform().GetChild(0)->localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copy->scene(), world().activeScene());
}

TEST_F(LifecycleTest, FindFirstOfTypeSkipsInactiveAndIncludesPersistent) {
    auto* a = engine::Object::Create("A");
    Add(a, "a");
    // Created first, so it would be the first match if inactive objects counted.
    a->SetActive(false);
    auto* b = engine::Object::Create("B");
    auto* rb = Add(b, "b");
    // A persistent object must still turn up in the search.
    world().MakePersistent(*b);
    EXPECT_EQ(engine::FindFirstObjectOfType<LifecycleRecorder>(), rb);
    EXPECT_TRUE(b->isPersistent());
}

TEST_F(LifecycleTest, QuitReachesEveryComponentThenTearsDown) {
    Add(engine::Object::Create("A"), "a");
    Frame();
    trace->clear();
    // Only a request: the quit itself happens in the next frame, which makes the OnAppQuit calls
    // and then destroys the components, so OnDestroyed is last in the trace.
    world().RequestQuit();
    Frame();
    EXPECT_TRUE(world().hasQuit());
    EXPECT_THAT(rwtest::Only(*trace, "OnApp"), ElementsAre("a.OnAppQuit"));
    EXPECT_EQ(trace->back(), "a.OnDestroyed");
}

}  // namespace
