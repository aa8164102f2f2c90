// The core state's setter for the hand-over, the wait for it, and the core component's lookup.
#include <gtest/gtest.h>

#include <optional>

#include "core/base/qorv_root_for_singletons.h"
#include "shell/bootstrap/qorv_game_core.h"
#include "tests/shell/startup_fixture.h"

namespace {

using namespace Qorv::QorvCore::Scripts::Core;
using Core = QorvGameCore::CoreState;

class GameCoreTest : public startuptest::StartupTest {
protected:
    // A run whose start-up has gone as far as `state`: nothing run yet (Unknown), only the
    // registration stage (Starting), or the whole start-up to the first frame.
    void RunUpTo(Core state) {
        if (state == Core::LoadedWaitSystems) {
            Start();
            return;
        }
        world_.reset();
        world_ = std::make_unique<engine::World>();
        if (state == Core::Starting) QorvGameCore::RegisterAtStartup();
    }
};

struct HandOverCase {
    const char* name;
    Core before;
    Core after;
};

class GameCoreHandOverTest : public GameCoreTest,
                             public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(GameCoreHandOverTest, OnlyTheWaitForTheSystemsMovesToAllLoaded) {
    RunUpTo(GetParam().before);
    ASSERT_EQ(QorvGameCore::State(), GetParam().before);
    QorvGameCore::SetLoadedAllSystems();
    EXPECT_EQ(QorvGameCore::State(), GetParam().after);
    QorvGameCore::SetLoadedAllSystems();
    EXPECT_EQ(QorvGameCore::State(), GetParam().after) << "a second call changes nothing";
}

INSTANTIATE_TEST_SUITE_P(States, GameCoreHandOverTest,
                         ::testing::Values(HandOverCase{"Unknown", Core::Unknown, Core::Unknown},
                                           HandOverCase{"Starting", Core::Starting, Core::Starting},
                                           HandOverCase{"LoadedWaitSystems",
                                                        Core::LoadedWaitSystems,
                                                        Core::LoadedAllSystems}),
                         [](const auto& info) { return std::string(info.param.name); });

// The wait completes at its first per-frame test that finds LoadedAllSystems, never inside the
// call and never before the loader has handed over.
TEST_F(GameCoreTest, WaitLoadAllCompletesAtTheFirstFrameThatFindsTheHandOver) {
    Start();
    engine::Task<void> early = QorvGameCore::WaitLoadAll();
    std::optional<int> handed_over, completed;
    for (int frame = 1; frame <= 20 && !completed; ++frame) {
        Frame();
        if (!handed_over && QorvGameCore::State() == Core::LoadedAllSystems) handed_over = frame;
        if (early.IsCompleted()) completed = frame;
    }
    ASSERT_TRUE(handed_over.has_value());
    ASSERT_TRUE(completed.has_value());
    EXPECT_GE(*completed, *handed_over);
    EXPECT_LE(*completed, *handed_over + 1);
    EXPECT_TRUE(early.IsSucceeded());

    engine::Task<void> late = QorvGameCore::WaitLoadAll();
    EXPECT_FALSE(late.IsCompleted()) << "the state is already set, but the test waits a frame";
    Frame();
    EXPECT_TRUE(late.IsSucceeded());
}

TEST_F(GameCoreTest, InstanceIsNoneWithAnErrorLineUntilTheCoreObjectExists) {
    RunUpTo(Core::Starting);
    EXPECT_EQ(QorvGameCore::Instance(), nullptr);
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "QorvGameCore Instance null"));

    log_->Clear();
    Start();
    QorvGameCore* core = QorvGameCore::Instance();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->gameObject().name(), "[Qorv] GameCore");
    EXPECT_TRUE(core->gameObject().isPersistent());
    EXPECT_EQ(core->transform().parent(), nullptr) << "outside the root";
    EXPECT_EQ(QorvGameCore::Instance(), core);
    EXPECT_EQ(log_->ErrorCount(), 0u);
}

}  // namespace
