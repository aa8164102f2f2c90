/*
 * Checks how QorvSceneManager merges, serves and records scene loads and unloads. Requests for the
 * same scene share one engine operation, and their callbacks run once the world has finished it,
 * which takes one Frame() in these tests. The manager is used through static calls, so SetUp runs
 * Init again for every test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell/qorv_scene_manager.h"
#include "tests/support/engine_fixture.h"

using ::testing::ElementsAre;

namespace {

using Qorv::QorvCore::Scripts::Core::QorvSceneManager;

class SceneManagerTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        world().SetBuildList({"First", "Level", "Menu"});
        for (const char* name : {"First", "Level", "Menu"})
            world().RegisterSceneBuilder(name, [](engine::Scene&) { return true; });
        // Init comes before Boot so that the manager also sees the first scene load; a later test
        // expects First at the head of AdditiveScenes().
        QorvSceneManager::Init();
        world().Boot({});
    }
    // Counts by name because a scene can be open more than once; GetSceneIfOpen returns a single
    // scene and would hide a second copy.
    size_t OpenCount(const std::string& name) {
        size_t n = 0;
        for (auto* s : world().openScenes())
            n += s->name() == name;
        return n;
    }
};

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

TEST_F(SceneManagerTest, NotLoadIfLoadedServesTheOpenSceneAtOnce) {
    QorvSceneManager::LoadAdditively("Level");
    Frame();
    engine::Scene* got = nullptr;
    QorvSceneManager::LoadAdditively(
        "Level", [&](engine::Scene* s) { got = s; }, true);
    // No Frame() comes before this check, so the callback must have run inside the call itself.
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

TEST_P(PathKeyTable, RequestKeyedByPathIsServedByTheSceneLoad) {
    bool served = false;
    QorvSceneManager::LoadAdditively(GetParam().key, [&](engine::Scene*) { served = true; });
    // The load is started by the world under the plain name, so the path request is served only if
    // the manager matches the two names.
    world().LoadSceneAsync("Menu");
    Frame();
    EXPECT_EQ(served, GetParam().served);
}

// An Assets/ prefix makes no difference, but letter case does, and a longer name such as Menu2 is
// no match for Menu.
INSTANTIATE_TEST_SUITE_P(SceneManager, PathKeyTable,
                         ::testing::Values(KeyCase{"Scenes/Menu", true},
                                           KeyCase{"Assets/Scenes/Menu", true},
                                           KeyCase{"scenes/menu", false}, KeyCase{"Menu2", false}));

TEST_F(SceneManagerTest, UnrequestedLoadIsRecordedAndAnnounced) {
    std::vector<std::string> loaded;
    QorvSceneManager::SceneLoadCompleted().Add(
        [&](const std::string& name, engine::LoadSceneMode) { loaded.push_back(name); });
    world().LoadSceneAsync("Menu");
    Frame();
    EXPECT_THAT(loaded, ElementsAre("Menu"));
    // The two entries are First from Boot and Menu from the load above; neither was requested
    // through the manager.
    ASSERT_EQ(QorvSceneManager::AdditiveScenes().size(), 2u);
    EXPECT_EQ(QorvSceneManager::AdditiveScenes()[0]->name(), "First");
}

TEST_F(SceneManagerTest, UnloadOfClosedSceneCallsBackAtOnce) {
    int called = 0;
    QorvSceneManager::Unload("Level", [&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_EQ(QorvSceneManager::PendingUnloadRequests(), 0u);
}

TEST_F(SceneManagerTest, TwoUnloadsStartOneEngineUnloadAndBothCallBack) {
    QorvSceneManager::LoadAdditively("Level");
    Frame();
    std::vector<std::string> calls;
    // One request names the scene and the other passes its pointer, yet both must join the same
    // unload. The scene is still open at the second call because the unload finishes in the next
    // frame.
    QorvSceneManager::Unload("Level", [&] { calls.push_back("a"); });
    QorvSceneManager::Unload(QorvSceneManager::GetSceneIfOpen("Level"),
                             [&] { calls.push_back("b"); });
    EXPECT_TRUE(calls.empty());
    Frame();
    EXPECT_THAT(calls, ElementsAre("a", "b"));
    EXPECT_EQ(OpenCount("Level"), 0u);
    EXPECT_FALSE(log().Contains(engine::LogLevel::Error, "Level")) << "one engine unload only";
}

TEST_F(SceneManagerTest, RequestForUnknownSceneStaysPendingAndMerges) {
    int called = 0;
    QorvSceneManager::LoadAdditively("Nowhere", [&](engine::Scene*) { ++called; });
    // Drops whatever the first request logged, so the error count below belongs to the merged
    // request alone.
    log().Clear();
    QorvSceneManager::LoadAdditively("Nowhere", [&](engine::Scene*) { ++called; });
    Frames(3);
    EXPECT_EQ(called, 0);
    // One pending entry holds both callbacks, so the count is 1 and not 2.
    EXPECT_EQ(QorvSceneManager::PendingLoadRequests(), 1u);
    EXPECT_EQ(log().ErrorCount(), 0u) << "the merged request starts no second load";
}

}  // namespace
