/*
 * Checks when a behaviour that waits for the core and for a singleton service gets its enable and
 * disable calls. The tests drive three things by hand: a shared flag that answers the core-state
 * query, the service's start and stop, and the frames. A waiter placed before both are ready is
 * served at a later step; one placed afterwards is served inside the activating call, so the order
 * of Place and Ready decides which path a test takes.
 */
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/base/core_state_source.h"
#include "core/base/qorv_behavior_with_wait.h"
#include "core/base/qorv_singleton.h"
#include "engine/base/time.h"
#include "tests/support/engine_fixture.h"

namespace {

using Qorv::QorvCore::Scripts::Core::CoreStateSource;
using Qorv::QorvCore::Scripts::Patterns::QorvBehaviorWithWait;
using Qorv::QorvCore::Scripts::Patterns::QorvSingleton;

// Has no behaviour of its own: the waiter only depends on whether an instance exists.
class AwaitedService : public QorvSingleton<AwaitedService> {
    RW_COMPONENT("Tests.Waiting.AwaitedService")
};

class Waiter : public QorvBehaviorWithWait<AwaitedService> {
    RW_COMPONENT("Tests.Waiting.Waiter")
public:
    int enables = 0;
    int disables = 0;
    bool throw_on_enable = false;
    void QorvOnEnable() override {
        // Counted before the throw, so the counter shows attempts, including failed ones.
        ++enables;
        if (throw_on_enable) throw std::runtime_error("enable failed");
    }
    void QorvOnDisable() override { ++disables; }
};

class WaitingBehaviorTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        world().SetBuildList({"Main"});
        world().RegisterSceneBuilder("Main", [](engine::Scene&) { return true; });
        world().Boot({});
        // The query outlives the fixture's members during world teardown: share the flag.
        CoreStateSource::Register([flag = core_loaded] { return *flag; });
    }

    // Adds the component to an active object, so the waiter's activation happens inside this call
    // and, if all is ready, so does its enable.
    Waiter* Place() {
        object = engine::Object::Create("Waiter");
        return object->AddComponent<Waiter>();
    }
    void StartService() { AwaitedService::InstantiateSingleton(false); }
    void StopService() { engine::DestroyImmediate(&AwaitedService::Instance()->gameObject()); }
    // Meets both conditions with no frame between them, so a waiting behaviour first sees them
    // together at the next step.
    void Ready() {
        *core_loaded = true;
        StartService();
    }

    std::shared_ptr<bool> core_loaded = std::make_shared<bool>(false);
    engine::Object* object = nullptr;
};

// Meets the conditions one at a time, the core first, to show that neither suffices alone. The
// last five frames show that the enable is delivered once and not again at each step.
TEST_F(WaitingBehaviorTest, EnableComesOneStepAfterCoreAndServiceAreReadyAndNotBefore) {
    Waiter* waiter = Place();
    Frames(3);
    EXPECT_EQ(waiter->enables, 0) << "core not loaded";
    *core_loaded = true;
    Frames(3);
    EXPECT_EQ(waiter->enables, 0) << "service missing";
    StartService();
    EXPECT_EQ(waiter->enables, 0) << "delivered at the next step, not inside the service start";
    Frame();
    EXPECT_EQ(waiter->enables, 1);
    Frames(5);
    EXPECT_EQ(waiter->enables, 1);
    EXPECT_EQ(waiter->disables, 0);
}

TEST_F(WaitingBehaviorTest, ActivatedAfterStartupWithServiceEnablesInsideTheActivationCall) {
    Ready();
    Waiter* waiter = Place();
    EXPECT_EQ(waiter->enables, 1);
    object->SetActive(false);
    EXPECT_EQ(waiter->disables, 1) << "core ready and service present: at once";
    object->SetActive(true);
    EXPECT_EQ(waiter->enables, 2);
}

// The enable is dropped for good, but the deactivation starts a wait of its own. Ready brings both
// core and service, so that wait ends in one disable, although no enable came before it.
TEST_F(WaitingBehaviorTest, DeactivatedWhileWaitingNeverGetsThatEnable) {
    Waiter* waiter = Place();
    Frame();
    object->SetActive(false);
    Ready();
    Frames(5);
    EXPECT_EQ(waiter->enables, 0);
    EXPECT_EQ(waiter->disables, 1) << "the deactivation itself is delivered once the core is ready";
}

// Differs from the case above in that only the core becomes ready. When the wait for the core ends
// the service is missing, and the disable is dropped rather than held until one appears.
TEST_F(WaitingBehaviorTest, DisablingTheComponentWhileWaitingCancelsTheEnable) {
    Waiter* waiter = Place();
    waiter->SetEnabled(false);
    EXPECT_TRUE(waiter->IsDisabled());
    *core_loaded = true;
    Frames(5);
    EXPECT_EQ(waiter->enables, 0);
    EXPECT_EQ(waiter->disables, 0) << "no service at that moment, no disable";
}

// The second activation must replace the first wait, not add to it: two live waits would give two
// enables. The pending disable is dropped because the object is active again by the time the core
// is ready.
TEST_F(WaitingBehaviorTest, DeactivatedAndReactivatedWithinOneStepEnablesExactlyOnce) {
    Waiter* waiter = Place();
    Frame();
    object->SetActive(false);
    object->SetActive(true);
    Ready();
    Frames(5);
    EXPECT_EQ(waiter->enables, 1);
    EXPECT_EQ(waiter->disables, 0)
        << "deactivated before the core was ready and activated again before it was";
}

// The enable was delivered, yet its matching disable is not, so QorvOnDisable cannot be relied on
// for clean-up once the service has gone.
TEST_F(WaitingBehaviorTest, DeactivatedAfterStartupWithServiceGoneGetsNoDisable) {
    Ready();
    Waiter* waiter = Place();
    StopService();
    ASSERT_FALSE(AwaitedService::HasInstance());
    object->SetActive(false);
    Frames(5);
    EXPECT_EQ(waiter->enables, 1);
    EXPECT_EQ(waiter->disables, 0);
}

TEST_F(WaitingBehaviorTest, DestroyedWhileWaitingCallsNothing) {
    Place();
    Frame();
    // Leaves a wait pending at the moment of destruction. The waiter's counters are gone with it,
    // so the error count of the log is what the test can still check.
    object->SetActive(false);  // a deactivation flow now waits for the core
    engine::DestroyImmediate(object);
    Ready();
    Frames(5);
    EXPECT_EQ(log().ErrorCount(), 0u);
}

// The service is started first, so the absent query is the one thing left that can hold the enable
// back.
TEST_F(WaitingBehaviorTest, NoRegisteredCoreStateCountsAsNotLoaded) {
    CoreStateSource::Register(nullptr);
    StartService();
    Waiter* waiter = Place();
    Frames(5);
    EXPECT_EQ(waiter->enables, 0);
    EXPECT_FALSE(CoreStateSource::HasSource());
}

// The exception stays inside IsLoadedAllSystems, which answers false, so callers need no handler
// of their own.
TEST_F(WaitingBehaviorTest, ThrowingQueryCountsAsNotLoadedAndIsLogged) {
    CoreStateSource::Register([]() -> bool { throw std::runtime_error("core query broke"); });
    EXPECT_FALSE(CoreStateSource::IsLoadedAllSystems());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "core query broke"));
}

// The four frames after the failing one would show a retry as a count above 1.
TEST_F(WaitingBehaviorTest, ExceptionInEnableIsReportedAndNotRetried) {
    Waiter* waiter = Place();
    waiter->throw_on_enable = true;
    Ready();
    Frames(5);
    EXPECT_EQ(waiter->enables, 1);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "enable failed"));
}

// The waiter is placed before Ready so that it takes the waiting path; placed afterwards it would
// be enabled at once and the time scale would not matter. At scale 0 frames pass but the wait does
// not advance, and one frame at scale 1 is enough to finish it.
TEST_F(WaitingBehaviorTest, WaitsFreezeAtTimeScaleZero) {
    Waiter* waiter = Place();
    engine::Time::SetTimeScale(0.0f);
    Ready();
    Frames(5);
    EXPECT_EQ(waiter->enables, 0);
    engine::Time::SetTimeScale(1.0f);
    Frame();
    EXPECT_EQ(waiter->enables, 1);
}

}  // namespace
