/*
 * Exercises per-type singleton lookup with two component types that differ in little but their
 * registered name, then checks the log wrapper on its own. Fixture tests start from a booted world
 * whose Main scene is empty, so an instance appears when a lookup creates it, InstantiateSingleton
 * runs, a test adds the component by hand, or the Level scene is loaded. A test then destroys,
 * unloads or quits, and asks again what Instance and HasInstance report. The last test needs no
 * world and captures log lines in its own sink.
 */
#include <gtest/gtest.h>

#include "core/base/qorv_log.h"
#include "core/base/qorv_singleton.h"
#include "tests/support/engine_fixture.h"

namespace {

using Qorv::QorvCore::Scripts::Patterns::QorvRootForSingletons;
using Qorv::QorvCore::Scripts::Patterns::QorvSingleton;

class SampleService : public QorvSingleton<SampleService> {
    RW_COMPONENT("Tests.Services.SampleService")
};

// A second type shows that creating a SampleService leaves another type's state alone.
class OtherService : public QorvSingleton<OtherService> {
    RW_COMPONENT("Tests.Services.OtherService")
};

class SingletonTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        world().SetBuildList({"Main", "Level"});
        world().RegisterSceneBuilder("Main", [](engine::Scene&) { return true; });
        // Level brings its own SampleService, so loading it yields an instance that no lookup
        // created. The object name Placed tells it apart from a generated one.
        world().RegisterSceneBuilder("Level", [](engine::Scene&) {
            engine::Object::Create("Placed")->AddComponent<SampleService>();
            return true;
        });
        world().Boot({});
    }
};

TEST_F(SingletonTest, FirstInstanceCreatesNamedObjectInActiveSceneNotUnderRoot) {
    SampleService* s = SampleService::Instance();
    ASSERT_NE(s, nullptr);
    // The generated name is the prefix plus the string given to RW_COMPONENT.
    EXPECT_EQ(s->gameObject().name(), "[Qorv] Tests.Services.SampleService");
    EXPECT_EQ(s->gameObject().scene(), world().activeScene());
    EXPECT_EQ(s->transform().parent(), nullptr);
    EXPECT_TRUE(SampleService::HasInstance());
    EXPECT_EQ(SampleService::Instance(), s);
    EXPECT_FALSE(OtherService::HasInstance()) << "each type has its own statics";
}

TEST_F(SingletonTest, InstanceFindsComponentAlreadyInAScene) {
    world().LoadSceneAsync("Level");
    // The load is asynchronous, so a frame has to pass before the placed component can be found.
    Frame();
    SampleService* s = SampleService::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject().name(), "Placed");
    // One component in total means the lookup adopted the placed one and added no second.
    EXPECT_EQ(world().FindAllOfType<SampleService>().size(), 1u);
}

TEST_F(SingletonTest, InstantiateWithRootIsNoOpWhenInstanceExists) {
    world().LoadSceneAsync("Level");
    Frame();
    // The request for a root must neither move the existing object nor bring the root into being.
    SampleService::InstantiateSingleton(true);
    SampleService* s = SampleService::Instance();
    EXPECT_EQ(s->gameObject().name(), "Placed");
    EXPECT_EQ(s->transform().parent(), nullptr);
    EXPECT_FALSE(QorvRootForSingletons::HasInstance());
}

TEST_F(SingletonTest, RootSingletonSitsUnderPersistentRoot) {
    SampleService::InstantiateSingleton(true);
    ASSERT_TRUE(QorvRootForSingletons::HasInstance());
    // For the root type Instance yields a Transform, so it can be compared directly with parent().
    engine::Transform* root = QorvRootForSingletons::Instance();
    EXPECT_EQ(root->gameObject().name(), "[Qorv] Singletons");
    EXPECT_TRUE(root->gameObject().isPersistent());
    EXPECT_EQ(SampleService::Instance()->transform().parent(), root);
    // A repeated Initialize must find the root already there; a second root object would raise the
    // count to 2.
    QorvRootForSingletons::Initialize();
    EXPECT_EQ(world().persistentScene()->rootCount(), 1u) << "root created once";
}

TEST_F(SingletonTest, SecondInstanceStaysUnregisteredAndSurvivorIsFoundLater) {
    auto* a = engine::Object::Create("A")->AddComponent<SampleService>();
    auto* b = engine::Object::Create("B")->AddComponent<SampleService>();
    EXPECT_EQ(SampleService::Instance(), a);
    // The handle can tell whether b is still alive once a is gone, which a raw pointer cannot.
    engine::Ref<SampleService> second(b);
    engine::DestroyImmediate(&a->gameObject());
    EXPECT_TRUE(second);
    // Losing a ends the registration even though b lives on, because b was never registered. The
    // next lookup finds b instead of creating an object.
    EXPECT_TRUE(SampleService::IsDestroyed());
    EXPECT_EQ(SampleService::Instance(), b);
}

TEST_F(SingletonTest, LastInstanceDestroyedEntersQuittingUntilReactivated) {
    world().LoadSceneAsync("Level");
    Frame();
    ASSERT_NE(SampleService::Instance(), nullptr);
    world().UnloadSceneAsync("Level");
    Frame();
    // Emptying the log first ties the warning below to the lookup and not to the unload.
    log().Clear();
    EXPECT_EQ(SampleService::Instance(), nullptr);
    EXPECT_FALSE(SampleService::HasInstance());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning,
                               "Приложение закрывается!Tests.Services.SampleService"));
    EXPECT_EQ(world().FindAllOfType<SampleService>().size(), 0u) << "nothing created";
    // A newly loaded SampleService ends the quitting state, and HasInstance reports it before
    // Instance is called again.
    world().LoadSceneAsync("Level");
    Frame();
    EXPECT_TRUE(SampleService::HasInstance());
}

// Switching an instance off and on counts it once: when it goes, the type is quitting and the
// next lookup creates nothing.
TEST_F(SingletonTest, AnInstanceSwitchedOffAndOnStillEndsTheTypeWhenDestroyed) {
    world().LoadSceneAsync("Level");
    Frame();
    SampleService* placed = SampleService::Instance();
    ASSERT_NE(placed, nullptr);
    // If each switch-on added one, two rounds would leave the count at 3, and destroying the
    // single object could not bring it to 0.
    for (int i = 0; i < 2; ++i) {
        placed->SetEnabled(false);
        placed->SetEnabled(true);
    }
    EXPECT_EQ(SampleService::InstanceCount(), 1);
    world().UnloadSceneAsync("Level");
    Frame();
    EXPECT_EQ(SampleService::InstanceCount(), 0);
    EXPECT_EQ(SampleService::Instance(), nullptr);
    EXPECT_TRUE(world().FindAllOfType<SampleService>(true).empty()) << "no second instance";
}

// A copy that was never enabled is not counted, so destroying it leaves the live service found
// and registered.
TEST_F(SingletonTest, DestroyingANeverEnabledCopyLeavesTheLiveServiceRegistered) {
    SampleService* live = SampleService::Instance();
    ASSERT_NE(live, nullptr);
    engine::Object* extra = engine::Object::Create("Extra");
    // The order matters: the component is added under an inactive object and disabled before that
    // object becomes active, so it is at no moment enabled.
    extra->SetActive(false);
    extra->AddComponent<SampleService>()->SetEnabled(false);
    extra->SetActive(true);  // created, never activated
    EXPECT_EQ(SampleService::InstanceCount(), 1);
    engine::DestroyImmediate(extra);
    EXPECT_TRUE(SampleService::HasInstance());
    EXPECT_FALSE(SampleService::IsDestroyed()) << "an unregistered copy keeps the registration";
    EXPECT_EQ(SampleService::Instance(), live);
}

// One service sits under the persistent root and the other does not, so quitting is checked for
// both placements.
TEST_F(SingletonTest, AfterQuitNoServiceHasAnInstance) {
    SampleService::InstantiateSingleton(true);
    OtherService::InstantiateSingleton(false);
    world().RequestQuit();
    Frame();
    EXPECT_FALSE(SampleService::HasInstance());
    EXPECT_FALSE(OtherService::HasInstance());
}

// The sinks, the stderr switch and the default error colour are shared by the whole process, so
// the test puts each back before it checks results.
TEST(QorvLogTest, OnlyErrorsPrintWithTheColourTag) {
    using Qorv::QorvCore::Scripts::Log::QorvLog;
    auto sink = std::make_shared<engine::CapturingLogSink>();
    engine::Log::SetStderrEnabled(false);
    engine::Log::AddSink(sink);
    QorvLog::Log("Sys", "quiet");
    QorvLog::Log("blue", "Sys", "quiet");
    QorvLog::LogWarning("Sys", "quiet");
    QorvLog::LogWarning("blue", "Sys", "quiet");
    QorvLog::LogError("QorvUiManager", "broken");
    // Empty system and message still print, leaving the brackets and the space between the tags.
    QorvLog::LogError("#ff00ff", "", "");
    const std::string saved = QorvLog::defaultErrorColor;
    // The default colour is read at the time of the call, so the next error without a colour of
    // its own comes out yellow.
    QorvLog::defaultErrorColor = "yellow";
    QorvLog::LogError("S", "m");
    QorvLog::defaultErrorColor = saved;
    engine::Log::RemoveSink(sink);
    engine::Log::SetStderrEnabled(true);
    EXPECT_EQ(
        sink->Texts(engine::LogLevel::Error),
        (std::vector<std::string>{"<color=red>[QorvUiManager] broken</color>",
                                  "<color=#ff00ff>[] </color>", "<color=yellow>[S] m</color>"}));
    // Counts lines of every level: three errors, and nothing from the four quieter calls.
    EXPECT_EQ(sink->Lines().size(), 3u);
}

}  // namespace
