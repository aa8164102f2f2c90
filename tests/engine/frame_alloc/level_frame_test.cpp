// Steady frames of a shipped level with the autoplay bot playing allocate nothing once the level
// has run a little: the application booted from content/ with the executable's own start-up
// table, on a fresh save folder and a fixed seed, as the level-frame benchmark runs it. Only the
// world's step is counted; the bot's reading and finger before each frame stand for the
// player's hand.
//
// A steady frame is one of play where nothing changes state: the worker keeps what it is doing
// (walking, working, standing), the finger neither touches down nor lifts, and no stock, pickup
// in flight, standing node, open zone, built part, object, tween or analytics event comes or goes
// in it or in the frames next to it. The frames where one does (a node hit, a pickup landing, a
// payment, a part raised, an effect played, the analytics heartbeat, and the saves they write)
// are the game's events, and those may allocate.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/qorv_analytics.h"
#include "app/application_boot.h"
#include "autoplay/bot.h"
#include "engine/base/log.h"
#include "engine/base/world.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/tween/tween_module.h"
#include "sdk/app_review.h"
#include "sdk/drav_fjorn_sdk.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/temp_folder.h"

namespace {

using rillwright::autoplay::Bot;

constexpr int64_t kFrameUs = 16667;
constexpr uint32_t kSeed = 11;
constexpr int kMaxFramesToLevel = 60 * 60;
constexpr int kWarmLevels = 2;
constexpr int kWarmFrames = 60 * 5;
constexpr int kCountedFrames = 60 * 20;

using rillwright::autoplay::LevelView;
using rillwright::autoplay::ResourceType;
using rillwright::autoplay::WorkerActivity;

// What the player sees of the level's state, apart from where things are.
struct LevelState {
    WorkerActivity activity = WorkerActivity::None;
    std::array<int, 3> stock{};
    int pickups = 0;
    int standing = 0;
    std::string zone;
    int billed = 0;
    size_t built = 0;
    size_t objects = 0;   // objects made or destroyed (a pickup taken, an effect played) change it
    uint64_t tweens = 0;  // started
    int32_t reports = 0;  // analytics events sent (the heartbeat among them)

    bool operator==(const LevelState&) const = default;

    static LevelState Of(const LevelView& level) {
        LevelState s;
        if (auto worker = level.Worker()) s.activity = worker->activity;
        for (ResourceType type : {ResourceType::Wood, ResourceType::Silver, ResourceType::Gold})
            s.stock[static_cast<size_t>(type) - 1] = level.Stock(type);
        s.pickups = level.PickupsInFlight();
        for (const auto& spawner : level.Spawners())
            s.standing += spawner.standing ? 1 : 0;
        if (auto zone = level.OpenZone()) {
            s.zone = zone->name + (zone->ready ? "" : " (scaling in)");
            for (const auto& line : zone->bill)
                s.billed += line.remaining;
        }
        s.built = level.BuiltParts().size();
        s.objects = engine::World::Current().liveObjectCount();
        s.tweens = engine::TweenModule::Current()->startedCount();
        s.reports = Qorv::QorvCore::Scripts::GameAnalytics::QorvAnalytics::SequenceIndex();
        return s;
    }
};

struct CountedFrame {
    LevelState after;
    bool touch = false;  // the finger went down or up
    uint64_t allocations = 0;
};

class LevelFrame : public ::testing::Test {
protected:
    void SetUp() override {
        if (!rwalloc::kCountsAllocations)
            GTEST_SKIP() << "allocations cannot be counted under ThreadSanitizer";
        engine::Log::SetStderrEnabled(false);
        engine::Log::AddSink(log_);
        sdk::ReviewManager::Reset();
        sdk::DefaultAnalytics::Reset();
        world_ = std::make_unique<engine::World>();
        rillwright::BootApplication(*world_, {RW_CONTENT_DIR, data_.path().string(), kSeed, {}});
    }
    void TearDown() override {
        world_.reset();
        engine::Log::RemoveSink(log_);
        engine::Log::SetStderrEnabled(true);
        sdk::ReviewManager::Reset();
    }

    bool LevelInPlay() const {
        return bot_.level() && bot_.level()->alive() && !bot_.level()->ending();
    }
    void Frame() {
        bot_.Step();
        world_->Step(kFrameUs);
    }

    std::shared_ptr<engine::CapturingLogSink> log_ = std::make_shared<engine::CapturingLogSink>();
    rwtest::TempFolder data_{"rw-frame-alloc-level"};
    std::unique_ptr<engine::World> world_;
    Bot bot_;
};

TEST_F(LevelFrame, ASteadyFrameOfALevelInPlayAllocatesNothingOnceWarm) {
    // The first levels warm the pools, the grid's cells and the kept buffers; the next one is
    // counted.
    for (int i = 0;
         i < kMaxFramesToLevel * 8 && !(bot_.levelsStarted() > kWarmLevels && LevelInPlay()); ++i)
        Frame();
    ASSERT_TRUE(bot_.levelsStarted() > kWarmLevels && LevelInPlay()) << bot_.Describe();
    for (int i = 0; i < kWarmFrames; ++i)
        Frame();
    // frames[0] is the state before the first counted frame.
    std::vector<CountedFrame> frames{{LevelState::Of(*bot_.level()), false, 0}};
    for (int i = 0; i < kCountedFrames && LevelInPlay(); ++i) {
        bot_.Step();
        const rwalloc::AllocationScope allocations;
        world_->Step(kFrameUs);
        const uint64_t made = allocations.count();
        if (!LevelInPlay()) break;
        frames.push_back({LevelState::Of(*bot_.level()),
                          !engine::Input::Module()->pointerTransitions().empty(), made});
    }
    std::string allocating;
    size_t steady = 0;
    for (size_t i = 2; i + 1 < frames.size(); ++i) {
        const bool still = !frames[i].touch && frames[i - 2].after == frames[i - 1].after &&
                           frames[i - 1].after == frames[i].after &&
                           frames[i].after == frames[i + 1].after;
        if (!still) continue;
        ++steady;
        if (frames[i].allocations > 0)
            allocating +=
                " frame " + std::to_string(i) + ": " + std::to_string(frames[i].allocations) + ";";
    }
    EXPECT_GT(steady, static_cast<size_t>(kCountedFrames / 2)) << bot_.Describe();
    EXPECT_EQ(allocating, "") << "of " << steady << " steady frames";
    EXPECT_EQ(log_->ErrorCount(), 0u);
}

}  // namespace
