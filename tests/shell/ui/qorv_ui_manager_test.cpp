/*
 * Exercises the window manager from its startup hook to the back step. Tests write the groups
 * first, start the manager, build the windows and then open groups through the assets, the manager
 * or operations bound by name. Group assets carry the open flag and are shared by whoever loads
 * them, while the manager keeps the history, so most checks compare OpenGroups with History.
 * Opening a group closes the others in the manager's list, and closing one leaves the history
 * alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/qorv_root_for_singletons.h"
#include "engine/data/resources.h"
#include "engine/events/bindable_ops.h"
#include "shell/bootstrap/qorv_loader.h"
#include "tests/shell/ui/qorv_ui_fixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace uitest {
namespace {

using Qorv::QorvCore::Scripts::Patterns::QorvRootForSingletons;

TEST_F(UiManagerTest, StartupActionMakesARootSingletonThatTakesTheSettingsList) {
    WriteThreeGroups();
    QorvUiManager* manager = StartManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject().name(), "[Qorv] Qorv.QorvCore.QorvUiManager");
    EXPECT_EQ(manager->transform().parent(), QorvRootForSingletons::Instance());
    EXPECT_TRUE(manager->gameObject().isPersistent());
    ASSERT_NE(manager->settings(), nullptr);
    // Compares addresses, not contents: a copied list would hold the same three groups and still
    // be wrong.
    EXPECT_EQ(&manager->windows(), &manager->settings()->windowGroups) << "the asset's own list";
    EXPECT_EQ(manager->windows().size(), 3u);
    // Starting the manager only loads the settings. The flag turns true after InitWindows, which
    // has not been called here.
    EXPECT_FALSE(manager->AwaitInitAllWindow());
    EXPECT_EQ(log().ErrorCount(), 0u)
        << ::testing::PrintToString(log().Texts(engine::LogLevel::Error));

    QorvUiManager::StartupAction();  // a second run creates nothing
    EXPECT_EQ(QorvUiManager::InstanceCount(), 1);
}

TEST_F(UiManagerTest, RegisterAtStartupAppendsTheCreatingActionToTheFirstPriorityList) {
    using Qorv::QorvCore::Scripts::Core::QorvLoader;
    // Bound by reference, so the size read after registration is that of the loader's own list.
    auto& list = QorvLoader::SystemsInitializeFuncListFirstPriority();
    ASSERT_TRUE(list.has_value());
    // Counted relative to the present size, because the list may already hold other actions.
    const size_t before = list->size();
    QorvUiManager::RegisterAtStartup();
    ASSERT_EQ(list->size(), before + 1);
    EXPECT_FALSE(QorvUiManager::HasInstance()) << "nothing runs at registration";
    // The action was appended last, so back() is the one just registered; calling it stands in for
    // the loader's run.
    list->back()();
    EXPECT_TRUE(QorvUiManager::HasInstance());
}

TEST_F(UiManagerTest, RegisterAtStartupHasTheLoaderBuildTheWindowsOfTheInstance) {
    using Qorv::QorvCore::Scripts::Core::QorvLoader;
    WriteThreeGroups();
    // The hook is a callable that tests false while nothing is assigned to it.
    EXPECT_FALSE(QorvLoader::BuildWindowsInLoadedCore()) << "no window building before the hook";
    QorvUiManager::RegisterAtStartup();
    ASSERT_TRUE(QorvLoader::BuildWindowsInLoadedCore());
    QorvUiManager* manager = StartManager();
    EXPECT_FALSE(manager->AwaitInitAllWindow());
    // The first pair of parentheses fetches the loader's hook and the second runs it. It acts on
    // the instance that exists at the time of the call, here the one started above.
    QorvLoader::BuildWindowsInLoadedCore()();
    EXPECT_TRUE(manager->AwaitInitAllWindow());
    EXPECT_NE(manager->mainCanvas(), nullptr);
}

TEST_F(UiManagerTest, WithoutSettingsTheManagerReportsOnceAndOpensNothing) {
    // No file has been written, so the settings asset cannot be found in the temporary folder.
    QorvUiManager* manager = StartManager();
    EXPECT_TRUE(
        log().Contains(engine::LogLevel::Error,
                       "<color=red>[QorvUiManager] QorvUiSettings Not Loaded == null</color>"));
    EXPECT_THAT(manager->windows(), IsEmpty());
    // With no settings there is no canvas or group to build, so the call has to return without
    // marking the windows as ready.
    manager->InitWindows();
    EXPECT_FALSE(manager->AwaitInitAllWindow());
    EXPECT_EQ(manager->mainCanvas(), nullptr);

    // A lookup in the empty list takes the same route as an unknown name: it reports the name and
    // opens nothing.
    manager->InitWindowFindByName("Review");
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error,
                               "<color=red>[QorvUiManager] Окно Review не существует!</color>"));
}

TEST_F(UiManagerTest, OpeningAGroupClosesTheOthersAndRecordsItOnce) {
    WriteThreeGroups();
    QorvUiManager* manager = StartManager();
    manager->InitWindows();

    // Group A holds two windows, so opening and later closing it must switch both together.
    Group("A")->OpenWindow();
    EXPECT_TRUE(Shown("WA1"));
    EXPECT_TRUE(Shown("WA2"));
    Group("B")->OpenWindow();
    EXPECT_THAT(OpenGroups(), ElementsAre("B"));
    EXPECT_FALSE(Shown("WA1"));
    EXPECT_FALSE(Shown("WA2"));
    EXPECT_TRUE(Shown("WB"));

    Group("B")->OpenWindow();  // already open: no change, no entry
    EXPECT_THAT(History(), ElementsAre("A", "B"));

    Group("B")->CloseWindow();
    EXPECT_THAT(OpenGroups(), IsEmpty());
    EXPECT_FALSE(Shown("WB"));
    // The close in between is what makes this opening count: B was open at the second call above
    // and got no entry, but is closed now and gets its second.
    Group("B")->OpenWindow();
    EXPECT_THAT(History(), ElementsAre("A", "B", "B")) << "every opening of a closed group counts";

    manager->CloseAllGroup();
    EXPECT_THAT(OpenGroups(), IsEmpty());
}

TEST_F(UiManagerTest, GroupsIgnoreOpenAndCloseWhileNoManagerExists) {
    WriteThreeGroups();
    QorvUiWindowGroup* a = Group("A");
    ASSERT_NE(a, nullptr);
    a->OpenWindow();
    EXPECT_FALSE(a->IsEnabledWidnow());
    // Sets the flag directly, without a manager, so there is an open state that CloseWindow could
    // wrongly clear.
    a->SetIsEnabledWidnow(true);
    a->CloseWindow();
    EXPECT_TRUE(a->IsEnabledWidnow());
    a->OpenLastWindow();
    EXPECT_FALSE(QorvUiManager::HasInstance()) << "the back step must not create a manager";
}

// One back-step scenario: groups opened in order, then back steps, with the history and the
// open group expected afterwards.
struct BackCase {
    const char* label;
    std::vector<std::string> opened;
    int backs;
    std::vector<std::string> history;
    std::vector<std::string> open;
};

class BackStepTest : public UiManagerTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackStepTest, HistoryAndShownGroupFollowTheBackStep) {
    const BackCase& c = GetParam();
    WriteCanvas();
    for (const char* w : {"WA", "WB", "WLobby", "WShop", "WMenu", "WLoose"})
        WriteWindow(w);
    WriteGroup("A", "GroupA", {"WA"});
    WriteGroup("B", "GroupB", {"WB"});
    WriteGroup("Lobby", "Main", {"WLobby"});
    WriteGroup("Shop", "Shop", {"WShop"});
    // Together with the asset called "Lobby", whose group name is "Main", this tells apart whether
    // the back step stops on the asset name or on the group name.
    WriteGroup("MainMenu", "Lobby", {"WMenu"});  // named "Lobby" only in its nameGroup
    WriteGroup("Loose", "Loose", {"WLoose"});    // not in the manager's list
    WriteSettings({"A", "B", "Lobby", "Shop", "MainMenu"});
    QorvUiManager* manager = StartManager();
    manager->InitWindows();
    // The manager builds only the groups in its list, so this one is built by hand under the same
    // canvas to make it openable.
    Group("Loose")->InitWindows(&manager->mainCanvas()->transform());

    for (const auto& name : c.opened)
        Group(name)->OpenWindow();
    for (int i = 0; i < c.backs; ++i)
        manager->OpenLastWindow();

    EXPECT_THAT(History(), ElementsAreArray(c.history));
    std::vector<std::string> open = OpenGroups();
    // OpenGroups cannot report a group outside the manager's list, so Loose is added by hand,
    // always last; expected lists must use that order.
    if (Group("Loose")->IsEnabledWidnow()) open.push_back("Loose");
    EXPECT_THAT(open, ElementsAreArray(c.open));
    EXPECT_EQ(log().ErrorCount(), 0u);
}

// A back step swaps the last two entries and shows the new last one: A, B, Shop becomes A, Shop, B
// with B open, and two steps over A, B restore the order. In LobbyLastStops the first step gives
// Shop, Lobby, and the second changes nothing because the last entry is the asset named Lobby. In
// PreviousStillOpen, opening A does not close the unlisted Loose, so the step drops Loose's entry
// and A stays open.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackStepTest,
    ::testing::Values(
        BackCase{"EmptyHistory", {}, 1, {}, {}}, BackCase{"OneEntry", {"A"}, 1, {"A"}, {"A"}},
        BackCase{"BackShowsThePrevious", {"A", "B"}, 1, {"B", "A"}, {"A"}},
        BackCase{"BackTwiceReturns", {"A", "B"}, 2, {"A", "B"}, {"B"}},
        BackCase{"BackAfterThree", {"A", "B", "Shop"}, 1, {"A", "Shop", "B"}, {"B"}},
        BackCase{"LobbyLastStops", {"Lobby", "Shop"}, 2, {"Shop", "Lobby"}, {"Lobby"}},
        BackCase{"LobbyByNameGroupOnly", {"A", "MainMenu"}, 1, {"MainMenu", "A"}, {"A"}},
        BackCase{"PreviousStillOpen", {"Loose", "A"}, 1, {"A"}, {"A", "Loose"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(UiManagerTest, FindByNameOpensTheFirstGroupOfThatName) {
    WriteCanvas();
    WriteWindow("W1");
    WriteWindow("W2");
    // Both groups carry the name "Review", so only their order in the settings decides which one
    // is opened.
    WriteGroup("First", "Review", {"W1"});
    WriteGroup("Second", "Review", {"W2"});
    WriteSettings({"First", "Second"});
    QorvUiManager* manager = StartManager();
    manager->InitWindows();

    manager->InitWindowFindByName("Review");
    EXPECT_THAT(OpenGroups(), ElementsAre("First"));
    EXPECT_TRUE(Shown("W1"));

    manager->InitWindowFindByName("review");  // case-sensitive
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error,
                               "<color=red>[QorvUiManager] Окно review не существует!</color>"));
    // A failed lookup must not close what is open, so First is still there.
    EXPECT_THAT(OpenGroups(), ElementsAre("First"));
    EXPECT_EQ(log().ErrorCount(), 1u);
}

TEST_F(UiManagerTest, EveryHolderOfAGroupAssetSeesTheSameState) {
    WriteThreeGroups();
    QorvUiManager* manager = StartManager();
    manager->InitWindows();
    manager->InitWindowFindByName("GroupB");

    QorvUiWindowGroup* held = engine::Resources::Load<QorvUiWindowGroup>("B");
    // The loaded asset and the manager's second list entry are the same object, so the state set
    // through one is seen through the other with no syncing.
    EXPECT_EQ(held, manager->windows()[1].get());
    EXPECT_TRUE(held->IsEnabledWidnow());
    EXPECT_NE(Window("WB")->InitWindow(), nullptr);
    // Closed through the loaded pointer, yet the manager's list shows the change.
    held->CloseWindow();
    EXPECT_THAT(OpenGroups(), IsEmpty());
}

TEST_F(UiManagerTest, DesignersBindGroupAndSettingsOperations) {
    WriteThreeGroups();
    WriteGroup("Review", "Review", {"WC"});
    // Replaces the settings just written by WriteThreeGroups. This has to happen before
    // StartManager, which reads them. Group C drops out of the list, and its window WC is reused
    // by the Review group.
    WriteSettings({"A", "B", "Review"});
    QorvUiManager* manager = StartManager();
    manager->InitWindows();

    for (const char* op : {"OpenWindow", "CloseWindow", "OpenLastWindow"})
        EXPECT_NE(engine::BindableOps::Find(*Group("A"), op), nullptr) << op;
    const auto open_a = engine::BindableOps::Find(*Group("A"), "OpenWindow");
    // Calls the operation as a designer's binding would: found by name, given the target object
    // and, as it takes no value, an empty argument.
    open_a->call(*Group("A"), {});
    const auto open_b = engine::BindableOps::Find(*Group("B"), "OpenWindow");
    open_b->call(*Group("B"), {});
    // The history is A, B at this point, so the back step invoked on B's asset reopens A.
    engine::BindableOps::Find(*Group("B"), "OpenLastWindow")->call(*Group("B"), {});
    EXPECT_THAT(OpenGroups(), ElementsAre("A"));

    const auto open_review = engine::BindableOps::Find(*manager->settings(), "OpenReview");
    ASSERT_NE(open_review, nullptr);
    open_review->call(*manager->settings(), {});
    EXPECT_THAT(OpenGroups(), ElementsAre("Review"));
    const auto result = engine::BindableOps::Find(*manager->settings(), "ResultReview");
    ASSERT_NE(result, nullptr);
    // The declared kind has to be Int for a button in the data to pass its star number as the
    // rating.
    EXPECT_EQ(result->parameter, engine::ArgKind::Int);
}

}  // namespace
}  // namespace uitest
