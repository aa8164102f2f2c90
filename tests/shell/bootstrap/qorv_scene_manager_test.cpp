/*
 * Checks how scene load and unload requests made through the scene manager are merged, matched to
 * scenes and answered. The fixture gives a world three scenes with empty builders and boots it
 * with First open; the tests then issue requests and step frames with Frame(), since a load or
 * unload that reaches the engine is answered in a later frame and not inside the call. Callbacks
 * record into locals, so order and timing can be compared with the count of open copies. The
 * pending counters show whether a request is still waiting for its scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "shell/bootstrap/qorv_scene_manager.h"
#include "tests/support/case_name.h"
#include "tests/support/engine_fixture.h"

using ::testing::ElementsAre;

namespace {

using Qorv::QorvCore::Scripts::Core::QorvSceneManager;

// Each test starts with First open, and Level and Menu known to the world but closed.
class SceneManagerTest : public rwtest::EngineTest {
protected:
    // Init comes before Boot so that the manager is already in place when First opens; one test
    // below expects First as entry 0 of its scene list.
    void SetUp() override {
        world().SetBuildList({"First", "Level", "Menu"});
        for (const char* name : {"First", "Level", "Menu"})
            world().RegisterSceneBuilder(name, [](engine::Scene&) { return true; });
        QorvSceneManager::Init();
        world().Boot({});
    }
    // Counts copies rather than testing for presence, because the same scene can be open twice;
    // each comparison adds 0 or 1.
    size_t OpenCount(const std::string& name) {
        size_t n = 0;
        for (auto* s : world().openScenes())
            n += s->name() == name;
        return n;
    }
};

// Both requests are made before any frame runs, so the second joins the first: one copy opens, and
// both callbacks get the same scene pointer.
TEST_F(SceneManagerTest, MergedRequestsStartOneLoadAndServeEveryCallbackInOrder) {
    std::vector<std::string> calls;
    engine::Scene* first = nullptr;
    engine::Scene* second = nullptr;
    QorvSceneManager::LoadAdditively("Level", [&](engine::Scene* s) {
        calls.push_back("a");
        first = s;
    });
    QorvSceneManager::LoadAdditively("Level", [&](engine::Scene* s) {
        calls.push_back("b");
        second = s;
    });
    Frame();
    EXPECT_THAT(calls, ElementsAre("a", "b"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(OpenCount("Level"), 1u);
    EXPECT_EQ(QorvSceneManager::PendingLoadRequests(), 0u);
}

// No frame runs between the second request and its check, so the callback must have run inside the
// call. The third request passes no callback and false for the flag, which takes the open copies
// from 1 to 2.
TEST_F(SceneManagerTest, NotLoadIfLoadedServesTheOpenSceneAtOnce) {
    QorvSceneManager::LoadAdditively("Level");
    Frame();
    engine::Scene* got = nullptr;
    QorvSceneManager::LoadAdditively(
        "Level", [&](engine::Scene* s) { got = s; }, true);
    EXPECT_EQ(got, QorvSceneManager::GetSceneIfOpen("Level"));
    QorvSceneManager::LoadAdditively("Level", nullptr, false);
    Frame();
    EXPECT_EQ(OpenCount("Level"), 2u) << "without the flag a second copy loads";
}

struct KeyCase {
    const char* key;
    bool served;
};

class PathKeyTable : public SceneManagerTest, public ::testing::WithParamInterface<KeyCase> {};

// The request is made under the table's key, while the load is started on the world by the plain
// name Menu.
TEST_P(PathKeyTable, RequestKeyedByPathIsServedByTheSceneLoad) {
    bool served = false;
    QorvSceneManager::LoadAdditively(GetParam().key, [&](engine::Scene*) { served = true; });
    world().LoadSceneAsync("Menu");
    Frame();
    EXPECT_EQ(served, GetParam().served);
}

// A folder path ending in the scene's name matches. The lower-case key shows that matching is
// case-sensitive, and Menu2 that a shared beginning is not enough. The keys contain slashes, which
// GoogleTest does not allow in test names, hence CaseName.
INSTANTIATE_TEST_SUITE_P(SceneManager, PathKeyTable,
                         ::testing::Values(KeyCase{"Scenes/Menu", true},
                                           KeyCase{"Assets/Scenes/Menu", true},
                                           KeyCase{"scenes/menu", false}, KeyCase{"Menu2", false}),
                         [](const auto& info) { return rwtest::CaseName(info.param.key); });

// The load goes straight to the world, past the manager, which must still announce it and list it
// after First: two entries in all.
TEST_F(SceneManagerTest, UnrequestedLoadIsRecordedAndAnnounced) {
    std::vector<std::string> loaded;
    QorvSceneManager::SceneLoadCompleted().Add(
        [&](const std::string& name, engine::LoadSceneMode) { loaded.push_back(name); });
    world().LoadSceneAsync("Menu");
    Frame();
    EXPECT_THAT(loaded, ElementsAre("Menu"));
    ASSERT_EQ(QorvSceneManager::AdditiveScenes().size(), 2u);
    EXPECT_EQ(QorvSceneManager::AdditiveScenes()[0]->name(), "First");
}

TEST_F(SceneManagerTest, UnloadOfClosedSceneCallsBackAtOnce) {
    int called = 0;
    QorvSceneManager::Unload("Level", [&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_EQ(QorvSceneManager::PendingUnloadRequests(), 0u);
}

// One unload is asked for by name and the other by scene pointer; both must land on the same
// pending request, and neither calls back before the frame.
TEST_F(SceneManagerTest, TwoUnloadsStartOneEngineUnloadAndBothCallBack) {
    QorvSceneManager::LoadAdditively("Level");
    Frame();
    std::vector<std::string> calls;
    QorvSceneManager::Unload("Level", [&] { calls.push_back("a"); });
    QorvSceneManager::Unload(QorvSceneManager::GetSceneIfOpen("Level"),
                             [&] { calls.push_back("b"); });
    EXPECT_TRUE(calls.empty());
    Frame();
    EXPECT_THAT(calls, ElementsAre("a", "b"));
    EXPECT_EQ(OpenCount("Level"), 0u);
    EXPECT_FALSE(log().Contains(engine::LogLevel::Error, "Level")) << "one engine unload only";
}

// A request leaves the pending table before its callbacks run: a callback that asks for the
// same scene again makes a request of its own, and one that throws leaves nothing pending.
TEST_F(SceneManagerTest, ACallbackAskingForTheSameSceneAgainStartsANewLoad) {
    std::vector<engine::Scene*> served;
    QorvSceneManager::LoadAdditively("Level", [&](engine::Scene* first) {
        served.push_back(first);
        // Level is already open when this callback runs, so the flag must be false: with true, the
        // open copy would be served at once and nothing would be left pending.
        QorvSceneManager::LoadAdditively(
            "Level", [&](engine::Scene* second) { served.push_back(second); }, false);
    });
    Frame();
    ASSERT_EQ(served.size(), 1u);
    EXPECT_EQ(QorvSceneManager::PendingLoadRequests(), 1u) << "the new request waits for its load";
    Frame();
    ASSERT_EQ(served.size(), 2u);
    EXPECT_NE(served[0], served[1]);
    EXPECT_EQ(OpenCount("Level"), 2u);
    EXPECT_EQ(QorvSceneManager::PendingLoadRequests(), 0u);
}

TEST_F(SceneManagerTest, ACallbackThatThrowsLeavesNoRequestBehind) {
    QorvSceneManager::LoadAdditively("Level",
                                     [](engine::Scene*) { throw std::runtime_error("bad"); });
    Frame();
    // The exception ends up in the log instead of escaping from Frame(), and the scene whose
    // callback threw stays open, which is why the next request brings the count to 2.
    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "bad"));
    EXPECT_EQ(QorvSceneManager::PendingLoadRequests(), 0u);
    int served = 0;
    QorvSceneManager::LoadAdditively("Level", [&](engine::Scene*) { ++served; });
    Frame();
    EXPECT_EQ(served, 1);
    EXPECT_EQ(OpenCount("Level"), 2u);
}

// By the time the first callback runs, Level is closed, so the nested request takes the
// closed-scene path and one frame is enough for both.
TEST_F(SceneManagerTest, AnUnloadCallbackAskingAgainIsAnsweredAtOnce) {
    QorvSceneManager::LoadAdditively("Level");
    Frame();
    std::vector<std::string> calls;
    QorvSceneManager::Unload("Level", [&] {
        calls.push_back("first");
        QorvSceneManager::Unload("Level", [&] { calls.push_back("again"); });
    });
    Frame();
    EXPECT_THAT(calls, ElementsAre("first", "again"));
}

TEST_F(SceneManagerTest, RequestForUnknownSceneStaysPendingAndMerges) {
    int called = 0;
    QorvSceneManager::LoadAdditively("Nowhere", [&](engine::Scene*) { ++called; });
    // Clearing here limits the error count below to the second request and the frames after it.
    // Two callbacks wait, yet the pending count is 1, as it counts requests and not callbacks.
    log().Clear();
    QorvSceneManager::LoadAdditively("Nowhere", [&](engine::Scene*) { ++called; });
    Frames(3);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(QorvSceneManager::PendingLoadRequests(), 1u);
    EXPECT_EQ(log().ErrorCount(), 0u) << "the merged request starts no second load";
}

}  // namespace
