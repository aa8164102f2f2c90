/*
 * Runs a World frame by frame and checks how it loads, activates and unloads scenes, what order
 * lifecycle calls arrive in, and how the root object list keeps its order. SetUp registers three
 * scene builders and boots, so "First" is loaded before a SceneTest body starts. Recorder
 * components and the sceneLoaded handler append to one shared trace, which puts calls and events
 * on a single timeline. Loads and unloads are only requests until a frame runs, so the tests
 * request, step a frame and then compare. The determinism test uses worlds of its own instead of
 * the fixture's.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"
#include "tests/support/lifecycle_recorder.h"

using ::testing::ElementsAre;

namespace {

using rwtest::LifecycleRecorder;
using rwtest::Trace;

class SceneTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        // Builders and the sceneLoaded handler must be in place before Boot, because Boot already
        // loads "First" and the first test expects that event in the trace.
        world().SetBuildList({"First", "Level", "Other"});
        world().RegisterSceneBuilder("First", [](engine::Scene&) {
            engine::Object::Create("FirstRoot");
            return true;
        });
        world().RegisterSceneBuilder("Level", [this](engine::Scene&) {
            // B gets its EarlyRecorder last, yet "b2" is expected ahead of "a" and "b" in the
            // creation calls. That shows execution order winning over the order in which
            // components were added.
            auto* a = engine::Object::Create("A");
            a->AddComponent<LifecycleRecorder>(trace, "a");
            auto* b = engine::Object::Create("B");
            b->AddComponent<LifecycleRecorder>(trace, "b");
            b->AddComponent<rwtest::EarlyRecorder>(trace, "b2");
            return true;
        });
        world().RegisterSceneBuilder("Other", [](engine::Scene&) { return true; });
        world().sceneLoaded().Add([this](engine::Scene* s, engine::LoadSceneMode) {
            trace->push_back("loaded:" + s->name());
        });
        world().Boot({});
    }
    std::shared_ptr<Trace> trace = std::make_shared<Trace>();
};

TEST_F(SceneTest, FirstSceneIsLoadedAndActiveAfterBoot) {
    ASSERT_NE(world().activeScene(), nullptr);
    EXPECT_EQ(world().activeScene()->name(), "First");
    EXPECT_EQ(world().activeScene()->rootCount(), 1u);
    // "First" has no recorder, so the event is the only entry.
    EXPECT_THAT(*trace, ElementsAre("loaded:First"));
}

TEST_F(SceneTest, AdditiveLoadIntegratesInOrderInTheNextFrame) {
    auto op = world().LoadSceneAsync("Level");
    op->OnCompleted([this](engine::AsyncOperation&) { trace->push_back("callback"); });
    // Drops the "loaded:First" entry left by Boot, which would otherwise stand at the head of the
    // sequence compared below.
    trace->clear();
    EXPECT_FALSE(op->isDone());
    Frame();
    EXPECT_TRUE(op->isDone());
    // All creation calls (execution order first), then all activation calls, then the event,
    // then the callback; starts come in the same frame's start phase, after the scene phase.
    EXPECT_THAT(rwtest::Only(*trace, ":"), ElementsAre("loaded:Level"));
    // Keeps the entries up to and including "callback". The start calls of the same frame come
    // after it and are not part of this comparison.
    Trace until_start(trace->begin(), std::find(trace->begin(), trace->end(), "callback") + 1);
    EXPECT_THAT(until_start,
                ElementsAre("b2.OnCreated", "a.OnCreated", "b.OnCreated", "b2.OnActivated",
                            "a.OnActivated", "b.OnActivated", "loaded:Level", "callback"));
    // "First" stays open beside "Level", which makes two.
    EXPECT_EQ(world().openScenes().size(), 2u);
    EXPECT_EQ(world().activeScene()->name(), "First") << "additive loads do not change it";
}

TEST_F(SceneTest, ObjectsCreatedDuringIntegrationBelongToTheLoadingScene) {
    // Registers "Other" a second time. The test relies on this builder taking the place of the
    // empty one from SetUp.
    world().RegisterSceneBuilder("Other", [this](engine::Scene&) {
        auto* spawner = engine::Object::Create("Spawner");
        auto* rec = spawner->AddComponent<LifecycleRecorder>(trace, "s");
        // The hook is set after AddComponent has returned and still sees OnCreated, because
        // creation calls wait until the builder is done and the scene is integrated.
        rec->on_call = [](const std::string& call) {
            if (call == "OnCreated") engine::Object::Create("Spawned");
        };
        return true;
    });
    world().LoadSceneAsync("Other");
    Frame();
    auto* other = world().FindScene("Other");
    ASSERT_NE(other, nullptr);
    auto roots = other->GetRootObjects();
    ASSERT_EQ(roots.size(), 2u);
    // Spawner was made by the builder and holds index 0, so the object made later by its hook
    // follows at index 1.
    EXPECT_EQ(roots[1]->name(), "Spawned");
    // Outside integration, new objects go to the active scene.
    EXPECT_EQ(engine::Object::Create("Later")->scene()->name(), "First");
}

TEST_F(SceneTest, UnloadDestroysObjectsAndActiveFallsBackToFirstOpenScene) {
    world().LoadSceneAsync("Level");
    Frame();
    auto* level = world().FindScene("Level");
    // Unloading has to pick a new active scene only if the unloaded one is active, so "Level" is
    // made active first.
    world().SetActiveScene(level);
    std::vector<std::string> changes;
    // Writes each change as "from>to", with "-" for a null scene.
    world().activeSceneChanged().Add([&](engine::Scene* from, engine::Scene* to) {
        changes.push_back((from ? from->name() : "-") + ">" + (to ? to->name() : "-"));
    });
    trace->clear();
    world().UnloadSceneAsync("Level");
    Frame();
    // Destruction goes object by object and, within B, in the order the components were added. The
    // early recorder therefore comes last here, unlike in the creation calls.
    EXPECT_THAT(rwtest::Only(*trace, "OnDestroyed"),
                ElementsAre("a.OnDestroyed", "b.OnDestroyed", "b2.OnDestroyed"));
    EXPECT_EQ(world().FindScene("Level"), nullptr);
    EXPECT_THAT(changes, ElementsAre("Level>First"));
}

TEST_F(SceneTest, UnknownSceneLogsAndNeverCompletes) {
    auto op = world().LoadSceneAsync("Missing");
    // Several frames pass, so an operation that merely finished late would be noticed too.
    Frames(3);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "'Missing'"));
}

TEST_F(SceneTest, PersistentObjectsSurviveSingleModeLoads) {
    auto* keep = engine::Object::Create("Keep");
    world().MakePersistent(*keep);
    // A Ref turns false once its object is destroyed, so it can be tested after the load, when a
    // raw pointer to a destroyed object could not be.
    engine::Ref<engine::Object> kept(keep);
    engine::Ref<engine::Object> first_root(world().activeScene()->GetRootObjects()[0]);
    world().LoadSceneAsync("Other", engine::LoadSceneMode::Single);
    Frame();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(first_root);
    EXPECT_EQ(world().activeScene()->name(), "Other");
    auto open = world().openScenes();
    ASSERT_EQ(open.size(), 1u) << "the persistent scene is not an open scene";
}

TEST_F(SceneTest, HandlerMayUnsubscribeItselfWhileRaised) {
    int calls = 0;
    // The handler captures the token by reference. Add returns before any load is integrated, so
    // the token is already set when the handler first runs.
    engine::EventToken token = 0;
    token = world().sceneLoaded().Add([&](engine::Scene*, engine::LoadSceneMode) {
        ++calls;
        world().sceneLoaded().Remove(token);
    });
    // Two loads are requested so that a handler still subscribed after the first event would be
    // counted again.
    world().LoadSceneAsync("Other");
    world().LoadSceneAsync("Level");
    Frame();
    EXPECT_EQ(calls, 1);
}

TEST(Determinism, TwoIdenticalRunsGiveIdenticalTraces) {
    // Each call builds a fresh world and trace and returns the trace by value, so the two runs
    // have no recorded state in common.
    auto run = [] {
        auto trace = std::make_shared<Trace>();
        engine::Log::SetStderrEnabled(false);
        engine::World world;
        world.SetBuildList({"S"});
        world.RegisterSceneBuilder("S", [trace](engine::Scene&) {
            for (int i = 0; i < 3; ++i)
                engine::Object::Create("O" + std::to_string(i))
                    ->AddComponent<LifecycleRecorder>(trace, std::to_string(i));
            return true;
        });
        world.Boot({});
        for (int f = 0; f < 10; ++f) {
            // Step lengths cycle through 0.013, 0.026 and 0.039 seconds, so the runs are compared
            // under uneven frame times.
            world.StepSeconds(0.013 * (f % 3 + 1));
            // Requested after the fifth step, which leaves five more steps to record what follows
            // the removal of O1.
            if (f == 4) engine::Destroy(world.FindObject("O1"));
        }
        engine::Log::SetStderrEnabled(true);
        return *trace;
    };
    EXPECT_EQ(run(), run());
}

// The root list leaves holes on removal and closes them later; the order must come through
// many destroys, moves and a round trip under a parent unchanged.
TEST_F(SceneTest, RootOrderSurvivesManyDestroysMovesAndReparenting) {
    engine::Scene* scene = world().activeScene();
    // Asks the scene for its roots on every call, so the same helper serves before and after the
    // changes.
    auto names = [scene] {
        std::vector<std::string> out;
        for (engine::Object* o : scene->GetRootObjects())
            out.push_back(o->name());
        return out;
    };
    std::vector<engine::Object*> made;
    for (int i = 0; i < 100; ++i)
        made.push_back(engine::Object::Create("R" + std::to_string(i)));
    // FirstRoot was created during boot and so precedes all the R objects.
    std::vector<std::string> expected{"FirstRoot"};
    for (int i = 0; i < 100; ++i) {
        // Keeps R0, R3 and so on up to R99, which is 34 objects, and destroys the other 66. With
        // FirstRoot the list ends at 35 names.
        if (i % 3 == 0) {
            expected.push_back(made[i]->name());
        } else {
            engine::DestroyImmediate(made[i]);
        }
    }
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(scene->rootCount(), expected.size());
    const auto roots = scene->GetRootObjects();
    // The sibling index must count live roots, not slots with holes. R3, for instance, has index
    // 2, after FirstRoot and R0.
    for (size_t i = 0; i < roots.size(); ++i)
        EXPECT_EQ(roots[i]->transform().GetSiblingIndex(), static_cast<int>(i)) << roots[i]->name();

    made[99]->transform().SetSiblingIndex(0);
    // R3 leaves the root list while it is under R0 and must be back at the top level before R0 is
    // destroyed, or it would go with its parent.
    made[3]->transform().SetParent(&made[0]->transform());
    made[3]->transform().SetParent(nullptr);  // back at the top level, last
    engine::DestroyImmediate(made[0]);
    engine::Object::Create("Fresh");
    // Repeats the same steps on the plain name list: R99 to the front, R3 and R0 out, then R3 and
    // Fresh at the end.
    expected.erase(std::find(expected.begin(), expected.end(), "R99"));
    expected.insert(expected.begin(), "R99");
    expected.erase(std::find(expected.begin(), expected.end(), "R3"));
    expected.erase(std::find(expected.begin(), expected.end(), "R0"));
    expected.push_back("R3");
    expected.push_back("Fresh");
    EXPECT_EQ(names(), expected);
    // Only Fresh follows R3. With 35 names in the list, R3 has index 33.
    EXPECT_EQ(made[3]->transform().GetSiblingIndex(), static_cast<int>(expected.size()) - 2);
}

}  // namespace
