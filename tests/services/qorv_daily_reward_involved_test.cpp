/*
 * Checks how reward views and listeners find the daily rewards service, attach to its assets and
 * let go again. A component that activates before the service exists waits and registers at a
 * later step; one that activates afterwards registers at once. From then on a grant reaches views
 * through the assets that list them, and reaches listeners once per grant. The tests vary the
 * order in which service, component and object appear or vanish, because that order decides who is
 * registered.
 */
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/object.h"
#include "engine/base/world.h"
#include "engine/events/bindable_ops.h"
#include "tests/services/daily_rewards_fixture.h"

namespace rewardstest {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Works with three assets over two days, two of them on day 1, so that counts per asset and counts
// per day come out different.
class RewardComponentsTest : public DailyRewardsTest {
protected:
    void SetUp() override {
        DailyRewardsTest::SetUp();
        WriteReward("DayOneA", 1);
        WriteReward("DayOneB", 1);
        WriteReward("DayTwo", 2);
        // The list order matters: a view of day 1 is bound to DayOneA first and DayOneB last.
        WriteSettings({"DayOneA", "DayOneB", "DayTwo"});
    }
    // A view of `day` on an inactive object, so the test decides when it activates.
    RecordingRewardView* View(int day) {
        engine::Object* object = engine::Object::Create("view");
        // Deactivated before the component is added; otherwise its activation would run while day
        // still has its initial value.
        object->SetActive(false);
        auto* view = object->AddComponent<RecordingRewardView>();
        view->day = day;
        return view;
    }
};

TEST_F(RewardComponentsTest, ActivationWithTheServiceRegistersAtOnceWithEveryAssetOfItsDay) {
    Service();
    RecordingRewardView* view = View(1);
    view->gameObject().SetActive(true);

    EXPECT_TRUE(view->initialized());
    EXPECT_EQ(view->clears, 1);
    // Day 1 has two assets, so registering clears the view once and draws it twice.
    EXPECT_EQ(view->updates, 2) << "drawn once per asset of its day";
    EXPECT_EQ(view->rewardSo(), &Reward("DayOneB")) << "bound to the last of them";
    EXPECT_THAT(Reward("DayOneA").Involveds(), ElementsAre(view));
    EXPECT_THAT(Reward("DayTwo").Involveds(), IsEmpty());
}

TEST_F(RewardComponentsTest, WaitsForTheServiceInFiveMillisecondStepsThenRegisters) {
    RecordingRewardView* view = View(2);
    view->gameObject().SetActive(true);
    // Several steps pass without a service, and the view must neither give up nor create one
    // itself.
    Frames(3);
    EXPECT_FALSE(view->initialized());
    EXPECT_FALSE(QorvDailyRewards::HasInstance()) << "waiting never creates the service";

    Service();
    EXPECT_FALSE(view->initialized()) << "registers at its next step, not inside Instance";
    Frame();
    EXPECT_TRUE(view->initialized());
    EXPECT_THAT(Reward("DayTwo").Involveds(), ElementsAre(view));
}

// Covers two ways to end the wait: one view loses its active object, the other is disabled as a
// component. The service appears only afterwards, so a wait that had survived would register.
TEST_F(RewardComponentsTest, WaitingStopsWhenDeactivatedOrDisabledMeanwhile) {
    RecordingRewardView* hidden = View(1);
    RecordingRewardView* switched_off = View(1);
    hidden->gameObject().SetActive(true);
    switched_off->gameObject().SetActive(true);
    Frame();
    hidden->gameObject().SetActive(false);
    switched_off->SetEnabled(false);
    Frame();
    Service();
    Frames(3);

    EXPECT_FALSE(hidden->initialized());
    EXPECT_FALSE(switched_off->initialized());
    EXPECT_THAT(Reward("DayOneA").Involveds(), IsEmpty());
}

TEST_F(RewardComponentsTest, DeactivateAndReactivateWithinOneStepRegistersOnce) {
    RecordingRewardView* view = View(1);
    view->gameObject().SetActive(true);
    view->gameObject().SetActive(false);
    // The object is active again before any frame runs, so a first wait that was not ended would
    // run beside the second and clear the view twice.
    view->gameObject().SetActive(true);
    Service();
    Frames(3);

    EXPECT_TRUE(view->initialized());
    EXPECT_EQ(view->clears, 1);
    EXPECT_THAT(Reward("DayOneA").Involveds(), ElementsAre(view));
}

TEST_F(RewardComponentsTest, DeactivationUnregistersAtOnceOrOnceTheServiceExists) {
    Service();
    RecordingRewardView* view = View(1);
    view->gameObject().SetActive(true);
    view->gameObject().SetActive(false);
    EXPECT_TRUE(view->isDisabled());
    EXPECT_THAT(Reward("DayOneA").Involveds(), IsEmpty());

    Service().GiveReward(1);
    // The 2 draws come from registering; a grant that still reached the view would raise the count
    // to 4.
    EXPECT_EQ(view->updates, 2) << "an unregistered view is not told";
}

TEST_F(RewardComponentsTest, RewardRedrawsRegisteredViewsAndSkipsDestroyedOnes) {
    Service();
    RecordingRewardView* kept = View(1);
    RecordingRewardView* gone = View(1);
    kept->gameObject().SetActive(true);
    gone->gameObject().SetActive(true);
    // Taken after activation, because registering draws as well.
    const int before = kept->updates;
    // The pointer gone is dangling from here on and must not be used, neither by the test nor by
    // the grant that follows.
    world().DestroyImmediate(&gone->gameObject());

    Service().GiveReward(1);

    EXPECT_EQ(kept->updates, before + 2) << "once per granted asset of its day";
    EXPECT_THAT(Reward("DayOneA").Involveds(), ElementsAre(kept));
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(RewardComponentsTest, ViewDestroyedWhileTheServiceWasGoneIsNeverToldLater) {
    RecordingRewardView* kept = View(1);
    RecordingRewardView* gone = View(1);
    Service();
    kept->gameObject().SetActive(true);
    gone->gameObject().SetActive(true);
    // The service goes first, so neither view can unregister with it when its own object is
    // destroyed.
    world().DestroyImmediate(&Service().gameObject());
    // Its unregistering waits for a service that is not there; then it is destroyed.
    world().DestroyImmediate(&gone->gameObject());
    QorvDailyRewards::InstantiateSingleton(false);
    Frame();
    // Read after the frame that follows the new service, so draws made while the view registers
    // again are not counted as part of the grant.
    const int before = kept->updates;

    QorvDailyRewards::Instance()->GiveReward(1);

    EXPECT_EQ(kept->updates, before + 2);
    EXPECT_THAT(Reward("DayOneA").Involveds(), ElementsAre(kept));
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(RewardComponentsTest, OnRewardRedrawsOnlyOnceInitialized) {
    RecordingRewardView* view = View(1);
    // The view has no asset yet, so the call draws nothing. Setup then binds one and draws once,
    // even though DayTwo is not the day set on the view.
    view->OnReward();
    EXPECT_EQ(view->updates, 0);
    view->Setup(&Reward("DayTwo"));
    EXPECT_EQ(view->updates, 1);
    EXPECT_EQ(view->rewardSo(), &Reward("DayTwo"));
}

TEST_F(RewardComponentsTest, GiveRewardButtonCreatesTheServiceAndTakesItsDay) {
    RecordingRewardView* view = View(1);
    // No service has existed in this test, so the button may create one. The later test where the
    // service was destroyed expects a log line instead.
    view->GiveReward();
    EXPECT_TRUE(QorvDailyRewards::HasInstance());
    EXPECT_THAT(Grants(), ElementsAre("DayOneA", "DayOneB"));
}

TEST_F(RewardComponentsTest, DesignerBoundGiveRewardReachesDerivedViews) {
    RecordingRewardView* view = View(1);
    // Looks the operation up by name on the derived view, as designer data would, and calls it
    // without arguments.
    auto op = engine::BindableOps::Find(*view, "GiveReward");
    ASSERT_NE(op, nullptr);
    op->call(*view, {});
    EXPECT_THAT(Grants(), ElementsAre("DayOneA", "DayOneB"));
    EXPECT_NE(engine::BindableOps::Find(Reward("DayTwo"), "Reset"), nullptr);
}

TEST_F(RewardComponentsTest, GiveRewardWhileTheServiceIsGoneLogsInsteadOfCrashing) {
    engine::Object& service_object = Service().gameObject();
    world().DestroyImmediate(&service_object);
    RecordingRewardView* view = View(1);
    // Drops whatever the teardown of the service logged, leaving only the lines of GiveReward.
    log().Clear();

    view->GiveReward();

    EXPECT_THAT(Grants(), IsEmpty());
    EXPECT_EQ(
        ErrorLinesEqualTo(Error("No daily rewards service, the reward of day 1 is not given")), 1u);
}

TEST_F(RewardComponentsTest, ListenerIsEnabledAfterRegisteringAndToldOfEveryGrant) {
    engine::Object* object = engine::Object::Create("listener");
    auto* listener = object->AddComponent<RecordingListener>();
    Frame();
    EXPECT_EQ(listener->enabled_calls, 0);
    Service();
    Frame();
    EXPECT_TRUE(listener->initialized());
    EXPECT_EQ(listener->enabled_calls, 1);

    Service().GiveReward(1);
    // Listeners hear of the grant and not of the assets: day 1 hands out two assets but makes one
    // change.
    EXPECT_EQ(listener->changes, 1);

    object->SetActive(false);
    EXPECT_EQ(listener->disabled_calls, 1);
    // A full day must pass, or the grant of day 2 would be refused and the unchanged count would
    // prove nothing.
    Advance(std::chrono::hours(24));
    Service().GiveReward(2);
    EXPECT_EQ(listener->changes, 1) << "unregistered on deactivation";
}

TEST_F(RewardComponentsTest, ListenerDeactivatedWhileWaitingIsDisabledAtOnceAndNeverEnabled) {
    engine::Object* object = engine::Object::Create("listener");
    auto* listener = object->AddComponent<RecordingListener>();
    object->SetActive(false);
    // The disabled call comes although no enabled call came before it, so a listener must not rely
    // on the two being paired.
    EXPECT_EQ(listener->disabled_calls, 1);
    Service();
    Frames(3);
    EXPECT_EQ(listener->enabled_calls, 0);
    Service().GiveReward(1);
    EXPECT_EQ(listener->changes, 0);
}

}  // namespace
}  // namespace rewardstest
