/*
 * Checks the application singleton through simulated frames: time counting and storage, the
 * heartbeat, pause and resume, and the start of providers. Each test advances frames of a chosen
 * length, then reads the dispatched events, the log or the saved total. Initialize changes the
 * behaviour in two ways: it starts the providers and sends a start event, and from then on events
 * restart the 60-second heartbeat. Expected heartbeat counts therefore depend on whether and when
 * a test calls it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/i_analytics_provider.h"
#include "core/base/qorv_root_for_singletons.h"
#include "engine/base/time.h"
#include "tests/analytics/analytics_fixture.h"

namespace {

using rwtest::AnalyticsApp;
using rwtest::Analytics::IAnalyticsProvider;
using rwtest::Analytics::QorvAnalytics;
using rwtest::Runtime::QorvAnalyticsEventType;
using rwtest::Runtime::QorvGameEvent;

// The record starts without a parameter dictionary; the stamps that tests read back are added when
// it is dispatched.
QorvGameEvent Record(QorvAnalyticsEventType kind) {
    QorvGameEvent e;
    e.QorvAnalyticsEventType = kind;
    return e;
}

// A provider as the factories make them: subscribed from construction on, starting its outside
// service only under the start rule.
class FakeProvider : public IAnalyticsProvider {
public:
    FakeProvider(std::string name, std::vector<std::string>& journal, bool main_switch = true,
                 bool throws = false)
        : name_(std::move(name)), journal_(journal), main_switch_(main_switch), throws_(throws) {
        // Subscribing in the constructor means a provider receives events even if Initialize is
        // never called on it, or throws.
        QorvAnalytics::OnLogEvent().Add(
            [this](QorvGameEvent e) {
                received.push_back(e);
                journal_.push_back(name_ + " got event");
            },
            this);
    }
    ~FakeProvider() override {
        if (engine::World::HasCurrent()) QorvAnalytics::OnLogEvent().RemoveById(this);
    }

    void Initialize(bool consent, engine::Component* root) override {
        // Written before anything can throw or return, so the journal shows the attempt even when
        // the service does not start.
        journal_.push_back(name_ + " initialize");
        this->root = root;
        if (throws_) throw std::runtime_error(name_ + " cannot start");
        // With consent given but the main switch off, the rule refuses and started stays false,
        // while the subscription goes on delivering events.
        if (!ShouldStartService(consent, main_switch_, false, false)) return;
        started = true;
    }

    std::vector<QorvGameEvent> received;
    engine::Component* root = nullptr;
    bool started = false;

private:
    std::string name_;
    // Held by reference, so the journal must outlive the provider.
    std::vector<std::string>& journal_;
    bool main_switch_;
    bool throws_;
};

class ApplicationAnalyticsTest : public rwtest::AnalyticsTest {
protected:
    // One journal shared by all providers of a test, which makes the order of calls between
    // different providers visible.
    std::vector<std::string> journal_;
};

TEST_F(ApplicationAnalyticsTest, BootstrapMakesANamedRootSingleton) {
    AnalyticsApp& app = CreateApplication();
    EXPECT_EQ(app.gameObject().name(),
              "[Qorv] Qorv.QorvCore.Qorv.QorvCore.Scripts.GameAnalytics.Application."
              "QorvAnalyticsApplication");
    EXPECT_EQ(app.transform().parent(),
              ::Qorv::QorvCore::Scripts::Patterns::QorvRootForSingletons::Instance());
    ASSERT_NE(app.heartbeat(), nullptr) << "the heartbeat manager is made in OnCreated";
}

// --- time in app ---------------------------------------------------------------------------

TEST_F(ApplicationAnalyticsTest, TimeInAppGrowsWithFramesAndStampsEveryEvent) {
    AnalyticsApp& app = CreateApplication();
    rwtest::EventRecorder recorder;
    QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Debug));
    // The frame lengths are exact in binary, so the sums 2.5 and 3.5 are true halves. Rounding to
    // even gives 2 and 4; rounding halves up would give 3 and 4.
    Frames(2, 1.25);
    QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Debug));
    Frames(4, 0.25);
    QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Debug));
    ASSERT_EQ(recorder.events().size(), 3u);
    EXPECT_EQ(recorder.events()[0].TryGetParam<std::string>("timeInApp"), "0");
    EXPECT_EQ(recorder.events()[1].TryGetParam<std::string>("timeInApp"), "2") << "2.5 -> 2";
    EXPECT_EQ(recorder.events()[2].TryGetParam<std::string>("timeInApp"), "4") << "3.5 -> 4";
    EXPECT_DOUBLE_EQ(app.timeInApp(), 3.5);
}

TEST_F(ApplicationAnalyticsTest, StoredTotalRoundsHalvesToEven) {
    struct Case {
        double seconds;
        int32_t stored;
    };
    // 2.5 tells rounding to even from rounding up, 1.5 and 3.5 tell it from rounding down, and
    // 2.51 shows that anything past the half goes to the nearest whole second.
    const Case cases[] = {{2.5, 2}, {3.5, 4}, {0.49, 0}, {1.5, 2}, {2.51, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The previous pass left its own total in the store, and the next application would load
        // it as its starting value.
        StoreTimeInApp(0);
        AnalyticsApp& app = CreateApplication();
        Frame(c.seconds);
        EXPECT_EQ(app.GetTotalTimeInApp(), c.stored);
        app.gameObject().SetActive(false);  // deactivation stores
        EXPECT_EQ(StoredTimeInApp(), c.stored);
        // Destroyed at once, so that the next pass creates a new singleton instead of meeting this
        // one.
        engine::DestroyImmediate(&app.gameObject());
    }
}

TEST_F(ApplicationAnalyticsTest, ActivationLoadsTheStoredTotalAndReactivationRoundsIt) {
    StoreTimeInApp(100);
    AnalyticsApp& app = CreateApplication();
    EXPECT_EQ(app.GetTotalTimeInApp(), 100);
    // The running total is 102.6, which is stored as 103. Reactivation loads that whole number
    // back, so the total moves to 103.0 and does not resume from 102.6.
    Frame(2.6);
    app.gameObject().SetActive(false);
    EXPECT_EQ(StoredTimeInApp(), 103);
    app.gameObject().SetActive(true);
    EXPECT_DOUBLE_EQ(app.timeInApp(), 103.0) << "the running fraction is gone";
}

TEST_F(ApplicationAnalyticsTest, PauseStoresBeforeRaisingThePauseEvent) {
    CreateApplication();
    std::optional<int32_t> seen_by_handler;
    // The handler reads the files while the event is being raised, so it finds 4 only if the total
    // was written first.
    AnalyticsApp::OnAppPauseEvent().Add([&] { seen_by_handler = StoredTimeInApp(); });
    Frames(3, 1.0);
    world().SetPaused(true);
    Frame(1.0);  // delivered after this frame's late call: 4 s
    EXPECT_EQ(seen_by_handler, 4);
    EXPECT_EQ(StoredTimeInApp(), 4);
}

TEST_F(ApplicationAnalyticsTest, QuitStoresTheTotalForTheNextRun) {
    StoreTimeInApp(10);
    CreateApplication();
    Frames(5, 1.0);
    world().RequestQuit();
    // The frame that carries out the quit still counts: 10 stored + 5 + 1 = 16.
    Frame(1.0);
    ASSERT_TRUE(world().hasQuit());
    EXPECT_EQ(StoredTimeInApp(), 16);
    EXPECT_TRUE(AnalyticsApp::ApplicationIsQuitting());
}

TEST_F(ApplicationAnalyticsTest, TheNextRunContinuesFromTheStoredTotal) {
    CreateApplication();
    Frames(7, 1.0);
    // Deactivation during the end of the world does the saving here; no pause or quit is involved.
    EndWorld();
    ASSERT_EQ(StoredTimeInApp(), 7);

    // The data folder carries over to the new run, which is how the second application finds the 7
    // seconds.
    NewRun();
    AnalyticsApp& app = CreateApplication();
    EXPECT_EQ(app.GetTotalTimeInApp(), 7);
}

TEST_F(ApplicationAnalyticsTest, ALongTotalStillGrowsByTheTrueFrameTime) {
    StoreTimeInApp(1'000'000);
    AnalyticsApp& app = CreateApplication();
    // These 60 default frames add up to one second. Single-precision values near 1,000,000 are
    // 0.0625 apart, so adding 1/60 s at a time would leave such a total unchanged; the checks
    // below fail if the running total loses that precision.
    Frames(60);
    EXPECT_EQ(app.GetTotalTimeInApp(), 1'000'001);
    EXPECT_NEAR(app.timeInApp(), 1'000'001.0, 1e-3);
}

TEST_F(ApplicationAnalyticsTest, TimeScaleZeroFreezesTimeInAppAndTheHeartbeat) {
    AnalyticsApp& app = CreateApplication();
    rwtest::EventRecorder recorder;
    engine::Time::SetTimeScale(0.0f);
    // The 200 frames would be enough for three heartbeats at normal scale. After the scale returns
    // to 1, a full 60 seconds is still needed, so frozen frames leave no credit behind.
    Frames(200, 1.0);
    EXPECT_EQ(app.GetTotalTimeInApp(), 0);
    EXPECT_EQ(recorder.Count(QorvAnalyticsEventType::Heartbeat), 0u);
    engine::Time::SetTimeScale(1.0f);
    Frames(60, 1.0);
    EXPECT_EQ(recorder.Count(QorvAnalyticsEventType::Heartbeat), 1u);
}

// --- heartbeat -----------------------------------------------------------------------------

TEST_F(ApplicationAnalyticsTest, WithoutInitializeAHeartbeatGoesOutEverySixtySeconds) {
    CreateApplication();
    rwtest::EventRecorder recorder;
    for (int second = 1; second <= 120; ++second) {
        Frame(1.0);
        // Fires at 59 s and 118 s. If these events restarted the timer, the next heartbeat would
        // move to 119 s and then to 178 s, and none would go out within the 120 s.
        if (second % 59 == 0) QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Debug));
        if (second == 59) {
            EXPECT_EQ(recorder.Count(QorvAnalyticsEventType::Heartbeat), 0u);
        }
        if (second == 60) {
            EXPECT_EQ(recorder.Count(QorvAnalyticsEventType::Heartbeat), 1u) << "equal counts";
        }
    }
    EXPECT_EQ(recorder.Count(QorvAnalyticsEventType::Heartbeat), 2u)
        << "other events do not restart the timer while analytics are disabled";
    // The last Debug event went out at 118 s, so the final record is the heartbeat of 120 s. Its
    // three parameters are just the stamps.
    const QorvGameEvent& heartbeat = recorder.events().back();
    EXPECT_EQ(heartbeat.QorvAnalyticsEventType, QorvAnalyticsEventType::Heartbeat);
    EXPECT_EQ(heartbeat.EventParams->Count(), 3u);
}

TEST_F(ApplicationAnalyticsTest, WithAnalyticsEnabledEveryEventRestartsTheHeartbeat) {
    CreateApplication();
    AnalyticsApp::Initialize(true, {});
    rwtest::EventRecorder recorder;
    for (int second = 1; second <= 295; ++second) {
        Frame(1.0);
        // Fires at 59, 118, 177, 236 and 295 s, each time one second before a heartbeat would be
        // due, so the timer never reaches 60.
        if (second % 59 == 0) QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Ad));
    }
    EXPECT_EQ(recorder.Count(QorvAnalyticsEventType::Heartbeat), 0u);
    Frames(59, 1.0);  // the last event went out at 295 s
    EXPECT_EQ(recorder.Count(QorvAnalyticsEventType::Heartbeat), 0u);
    Frame(1.0);
    EXPECT_EQ(recorder.Count(QorvAnalyticsEventType::Heartbeat), 1u);
    // The first heartbeat went out at 355 s, so the second is due at 415 s and this stretch stops
    // at 414 s.
    Frames(59, 1.0);
    EXPECT_EQ(recorder.Count(QorvAnalyticsEventType::Heartbeat), 1u)
        << "the heartbeat restarts the timer itself";
    Frame(1.0);
    EXPECT_EQ(recorder.Count(QorvAnalyticsEventType::Heartbeat), 2u);
}

TEST_F(ApplicationAnalyticsTest, ASubscriberFailingOnHeartbeatsFailsOncePerHeartbeat) {
    CreateApplication();
    // Subscribed like a provider, before the application's own timer reset.
    QorvAnalytics::OnLogEvent().Add([](QorvGameEvent e) {
        // Only heartbeats are refused, so the start event sent by Initialize passes and does not
        // add to the exception count.
        if (e.QorvAnalyticsEventType == QorvAnalyticsEventType::Heartbeat)
            throw std::runtime_error("heartbeat refused");
    });
    AnalyticsApp::Initialize(true, {});
    Frames(60, 1.0);
    EXPECT_EQ(log().Texts(engine::LogLevel::Exception).size(), 1u);
    // The run is now at 90 s. A timer left expired by the failure would fire again in each of
    // these frames and flood the log; the next attempt is due at 120 s.
    Frames(30, 1.0);
    EXPECT_EQ(log().Texts(engine::LogLevel::Exception).size(), 1u)
        << "the failed heartbeat is not retried every frame";
    Frames(30, 1.0);
    EXPECT_EQ(log().Texts(engine::LogLevel::Exception).size(), 2u);
}

TEST_F(ApplicationAnalyticsTest, ResumeRestartsTheHeartbeatAndRaisesTheResumeEvent) {
    CreateApplication();
    rwtest::EventRecorder recorder;
    int resumed = 0;
    AnalyticsApp::OnAppResumeEvent().Add([&] { ++resumed; });
    Frames(50, 1.0);
    world().SetPaused(true);
    Frame(1.0);
    world().SetPaused(false);
    Frame(1.0);  // resumed at 52 s
    EXPECT_EQ(resumed, 1);
    // Brings the clock to 111 s. Without the restart at 52 s, a heartbeat would have gone out at
    // 60 s; with it, the first is due at 112 s.
    Frames(59, 1.0);
    EXPECT_EQ(recorder.Count(QorvAnalyticsEventType::Heartbeat), 0u);
    Frame(1.0);
    EXPECT_EQ(recorder.Count(QorvAnalyticsEventType::Heartbeat), 1u);
    EXPECT_EQ(recorder.events().size(), 1u) << "no analytics event for pause or resume";
}

TEST_F(ApplicationAnalyticsTest, PauseAndResumeHandlerFailuresGoWhereTheyBelong) {
    CreateApplication();
    AnalyticsApp::OnAppPauseEvent().Add([] { throw std::runtime_error("pause handler"); });
    AnalyticsApp::OnAppResumeEvent().Add([] { throw std::runtime_error("resume handler"); });
    world().SetPaused(true);
    Frame();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "pause handler"))
        << "the engine's pause call logs it";
    world().SetPaused(false);
    Frame();
    // The resume failure arrives as an unobserved task exception, which the fixture's hook
    // collects, so it must be looked for here and not in the log.
    ASSERT_EQ(unobserved_.size(), 1u);
    EXPECT_EQ(rwtest::Message(unobserved_[0]), "resume handler");
    EXPECT_FALSE(log().Contains(engine::LogLevel::Exception, "resume handler"));
}

// --- Initialize ----------------------------------------------------------------------------

TEST_F(ApplicationAnalyticsTest, InitializeStartsProvidersThenSendsTheStartEvent) {
    AnalyticsApp& app = CreateApplication();
    auto ga = std::make_shared<FakeProvider>("ga", journal_);
    auto fb = std::make_shared<FakeProvider>("fb", journal_);
    AnalyticsApp::Initialize(true, {ga, fb});

    // All providers are initialized before the start event goes out, so the first one does not
    // receive it ahead of the second one's start. Within each phase they follow the order of the
    // list.
    EXPECT_EQ(journal_, (std::vector<std::string>{"ga initialize", "fb initialize", "ga got event",
                                                  "fb got event"}));
    EXPECT_TRUE(ga->started);
    EXPECT_EQ(ga->root, &app);
    ASSERT_EQ(ga->received.size(), 1u) << "delivered before Initialize returned";
    const QorvGameEvent& start = ga->received[0];
    EXPECT_EQ(start.QorvAnalyticsEventType, QorvAnalyticsEventType::Application);
    EXPECT_EQ(start.QorvAnalyticsApplicationEventType, AnalyticsApp::EventType::Started);
    // Kind fields that do not apply to a start event stay at zero, and the dictionary holds
    // nothing but the three stamps.
    EXPECT_EQ(static_cast<int32_t>(start.QorvAnalyticsAdType), 0);
    EXPECT_EQ(static_cast<int32_t>(start.EventType), 0);
    EXPECT_EQ(start.EventParams->Count(), 3u);
    EXPECT_EQ(AnalyticsApp::AnalyticsProviders().size(), 2u);
}

TEST_F(ApplicationAnalyticsTest, AProviderSubscribedAtCreationGetsEventsWithoutItsService) {
    CreateApplication();
    auto off = std::make_shared<FakeProvider>("off", journal_, /*main_switch=*/false);
    QorvAnalytics::LogEvent(Record(QorvAnalyticsEventType::Ad));  // before Initialize
    AnalyticsApp::Initialize(true, {off});
    // The start event restarted the timer at 0 s, so these 120 seconds bring exactly two
    // heartbeats. With the earlier Ad event and the start event, that makes four records.
    Frames(60, 1.0);
    Frames(60, 1.0);
    EXPECT_FALSE(off->started);
    ASSERT_EQ(off->received.size(), 4u);
    EXPECT_EQ(off->received[0].QorvAnalyticsEventType, QorvAnalyticsEventType::Ad);
    EXPECT_EQ(off->received[1].QorvAnalyticsEventType, QorvAnalyticsEventType::Application);
    EXPECT_EQ(off->received[2].QorvAnalyticsEventType, QorvAnalyticsEventType::Heartbeat);
    EXPECT_EQ(off->received[3].QorvAnalyticsEventType, QorvAnalyticsEventType::Heartbeat);
}

TEST_F(ApplicationAnalyticsTest, AFailingProviderIsLoggedAndTheRestFollows) {
    CreateApplication();
    auto bad = std::make_shared<FakeProvider>("bad", journal_, true, /*throws=*/true);
    auto good = std::make_shared<FakeProvider>("good", journal_);
    // The null entry sits between the two providers, so the last one starts only if the loop gets
    // past both a throwing provider and a missing one.
    AnalyticsApp::Initialize(true, {bad, nullptr, good});

    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "bad cannot start"));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "missing"));
    EXPECT_TRUE(good->started);
    EXPECT_EQ(bad->received.size(), 1u) << "it stays subscribed and gets the start event";
    EXPECT_EQ(good->received.size(), 1u);
}

TEST_F(ApplicationAnalyticsTest, InitializeWithNoProvidersStillSubscribesAndSendsStart) {
    CreateApplication();
    rwtest::EventRecorder recorder;
    // Half an interval passes before Initialize. The heartbeat then comes at 90 s, not at 60 s,
    // because the start event counts as an event that restarts the timer.
    Frames(30, 1.0);
    AnalyticsApp::Initialize(true, {});
    ASSERT_EQ(recorder.events().size(), 1u);
    EXPECT_EQ(recorder.events()[0].QorvAnalyticsEventType, QorvAnalyticsEventType::Application);
    Frames(59, 1.0);
    EXPECT_EQ(recorder.Count(QorvAnalyticsEventType::Heartbeat), 0u)
        << "the start event restarted the timer at 30 s";
    Frame(1.0);
    EXPECT_EQ(recorder.Count(QorvAnalyticsEventType::Heartbeat), 1u);
}

}  // namespace
