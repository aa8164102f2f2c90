// The game played from start-up by the autoplay bot, on the application's own start-up table,
// the shipped levels, a fresh save folder and a fixed seed: what each level reports, saves and
// resets; and a run killed after a build, started again on the same folder.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/application_boot.h"
#include "autoplay/bot.h"
#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/base/world.h"
#include "engine/save/persistent_data.h"
#include "game/game_loader.h"
#include "game/part_structure.h"
#include "game/storage.h"
#include "game/tutorial.h"
#include "sdk/app_review.h"
#include "sdk/drav_fjorn_sdk.h"
#include "tests/support/temp_folder.h"

namespace {

using Qorv_Rillwright::Scripts::GameLoader;
using Qorv_Rillwright::Scripts::Common::ResourceType;
using Qorv_Rillwright::Scripts::InteractionObjects::PartStructure;
using Qorv_Rillwright::Scripts::Logic::Tutorial;
using Qorv_Rillwright::Scripts::Logic::Players::Storage;
using rillwright::autoplay::Bot;
using ::testing::ElementsAre;

constexpr int64_t kFrameUs = 16667;
constexpr double kLevelSeconds = 400.0;  // far more than any shipped level takes
constexpr uint32_t kSeed = 11;
constexpr char kDefaultStock[] =
    R"({"Items":[{"Type":1,"Count":0},{"Type":2,"Count":0},{"Type":3,"Count":0}]})";

class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Log::AddSink(log_);
        sdk::ReviewManager::Reset();
        sdk::DefaultAnalytics::Reset();
    }
    void TearDown() override {
        bot_.reset();
        world_.reset();
        engine::Log::RemoveSink(log_);
        engine::Log::SetStderrEnabled(true);
        sdk::ReviewManager::Reset();
    }

    // A start of the application on the save folder (a second call is a start after a kill: the
    // world before is dropped without any quit or focus call).
    void Boot() {
        bot_.reset();
        world_.reset();
        world_ = std::make_unique<engine::World>();
        rillwright::BootApplication(*world_, {RW_CONTENT_DIR, data_.path().string(), kSeed, {}});
        bot_ = std::make_unique<Bot>([this](const std::string& line) { lines_.push_back(line); });
    }

    // Frames with the bot's finger until `done` holds; false after `seconds`.
    bool Play(const std::function<bool()>& done, double seconds = kLevelSeconds) {
        const int frames = static_cast<int>(seconds * 1e6 / kFrameUs);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            bot_->Step();
            world_->Step(kFrameUs);
            if (after_frame_) after_frame_();
        }
        return done();
    }

    static const engine::SaveStore& Store() { return engine::PersistentData::SaveStore(); }
    static std::vector<std::string> SavedIds() { return Store().GetStringList("ID_objects", {}); }
    static std::string SavedStock() { return Store().GetString(Storage::kSaveKey, "<none>"); }
    static int SavedCount(ResourceType type) {
        const auto stock = nlohmann::json::parse(SavedStock());
        for (const auto& item : stock["Items"])
            if (item["Type"] == static_cast<int>(type)) return item["Count"];
        return -1;
    }
    int LiveCount(ResourceType type) const {
        return bot_->level() ? bot_->level()->Stock(type) : -1;
    }
    static std::vector<std::string> Reports() {
        std::vector<std::string> reports;
        for (const auto& call : sdk::DefaultAnalytics::Calls())
            if (!call.starts_with("Instance")) reports.push_back(call);
        return reports;
    }
    static long ReviewRequests() {
        const auto& calls = sdk::ReviewManager::Calls();
        return std::count(calls.begin(), calls.end(), "RequestReviewFlow");
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> lines = log_->Texts(engine::LogLevel::Error);
        for (const auto& line : log_->Texts(engine::LogLevel::Exception))
            lines.push_back(line);
        return lines;
    }
    PartStructure* Part(const std::string& name) const {
        for (PartStructure* part : world_->FindAllOfType<PartStructure>(true))
            if (part->gameObject().name() == name) return part;
        return nullptr;
    }
    std::string State() const { return bot_->Describe(); }

    std::shared_ptr<engine::CapturingLogSink> log_ = std::make_shared<engine::CapturingLogSink>();
    rwtest::TempFolder data_{"rw-autoplay"};
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<Bot> bot_;
    std::vector<std::string> lines_;
    std::function<void()> after_frame_;
};

TEST_F(AutoplayTest, TheBotPlaysTheFirstFourLevelsAndEachReportsSavesAndResets) {
    Boot();
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(Play([&] { return bot_->levelsStarted() == level; }, 30.0)) << State();
        // A fresh level: the ids and the stock of the level before are gone.
        EXPECT_TRUE(SavedIds().empty());
        EXPECT_EQ(SavedStock(), kDefaultStock);
        EXPECT_EQ(bot_->level()->sceneName(), "Level0" + std::to_string((level - 1) % 3 + 1));
        const Tutorial* tutorial = world_->FindFirstOfType<Tutorial>();
        EXPECT_EQ(tutorial != nullptr && tutorial->isInitialised(), level == 1);
        EXPECT_EQ(Store().GetBool(Tutorial::kTutorialOffKey, false), level > 1);
        // Asked for from the third level's start; granted there, so never asked again.
        EXPECT_EQ(ReviewRequests(), level >= 3 ? 1 : 0);

        // Every build saves one more id at once.
        size_t builds = 0;
        after_frame_ = [&] {
            if (!bot_->level()) return;
            const size_t built = bot_->level()->BuiltParts().size();
            if (built == builds) return;
            ++builds;
            EXPECT_EQ(built, builds);
            EXPECT_EQ(SavedIds().size(), builds);
        };
        ASSERT_TRUE(Play([&] { return bot_->levelsEnded() == level; })) << State();
        after_frame_ = nullptr;
        EXPECT_EQ(builds, level % 3 == 0 ? 4u : 3u);

        // 7 s after the result the level number rises and the attempt counter is 1.
        Play([] { return false; }, 6.9);
        EXPECT_EQ(Store().GetInt(GameLoader::CurrentUserGameLevelSaveKey, 1), level);
        Play([] { return false; }, 0.2);
        EXPECT_EQ(Store().GetInt(GameLoader::CurrentUserGameLevelSaveKey, 0), level + 1);
        EXPECT_EQ(Store().GetInt(GameLoader::CurrentUserGameLevelAttemptSaveKey, 0), 1);

        ASSERT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
    }
    EXPECT_TRUE(Store().GetBool("StoreReview", false));
    // The publisher's SDK hears each level's four calls in order, and nothing else.
    std::vector<std::vector<std::string>> by_level;
    for (const std::string& report : Reports()) {
        if (report.starts_with("LevelStarted(")) by_level.emplace_back();
        ASSERT_FALSE(by_level.empty()) << report;
        by_level.back().push_back(report);
    }
    ASSERT_EQ(by_level.size(), 5u);
    for (int level = 1; level <= 4; ++level)
        EXPECT_THAT(by_level[level - 1],
                    ElementsAre("LevelStarted(" + std::to_string(level) + ")", "MainMenuLoaded()",
                                "GameplayStarted()", "LevelFailed()"));
    EXPECT_THAT(by_level[4],
                ElementsAre("LevelStarted(5)", "MainMenuLoaded()", "GameplayStarted()"));
}

TEST_F(AutoplayTest, AKilledLevelRestoresItsBuiltPartAndItsSavedStock) {
    Boot();
    ASSERT_TRUE(Play([&] { return bot_->level() && bot_->level()->BuiltParts().size() == 1; }))
        << State();
    Play([] { return false; }, 0.5);
    const std::vector<std::string> ids = SavedIds();
    ASSERT_EQ(ids.size(), 1u);
    const int wood = SavedCount(ResourceType::Wood);
    const int silver = SavedCount(ResourceType::Silver);

    Boot();  // killed: no quit, no focus loss
    ASSERT_TRUE(Play([&] { return bot_->levelsStarted() == 1; }, 30.0)) << State();
    EXPECT_EQ(bot_->level()->level(), 1);
    EXPECT_THAT(bot_->level()->BuiltParts(), ElementsAre(ids.front()));
    ASSERT_NE(Part("Part1"), nullptr);
    EXPECT_TRUE(Part("Part1")->isCompleted());
    EXPECT_FALSE(Part("Part2")->isCompleted());
    ASSERT_TRUE(Play([&] { return bot_->level()->OpenZone().has_value(); }, 10.0)) << State();
    EXPECT_EQ(bot_->level()->OpenZone()->name, "Zone2");
    EXPECT_EQ(LiveCount(ResourceType::Wood), wood);
    EXPECT_EQ(LiveCount(ResourceType::Silver), silver);

    ASSERT_TRUE(Play([&] { return bot_->levelsEnded() == 1; })) << State();
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(AutoplayTest, AFocusLossDuringAPaymentSavesTheLiveStock) {
    Boot();
    // Paying the first zone: part of its bill is paid, the rest is still owed.
    const auto paying = [&] {
        if (!bot_->level()) return false;
        const auto zone = bot_->level()->OpenZone();
        return zone && zone->bill.size() == 1 && zone->bill.front().remaining > 0 &&
               zone->bill.front().remaining < 6;
    };
    ASSERT_TRUE(Play(paying)) << State();
    const int live = LiveCount(ResourceType::Wood);
    ASSERT_NE(SavedCount(ResourceType::Wood), live);
    world_->SetFocused(false);
    world_->Step(kFrameUs);
    EXPECT_EQ(SavedCount(ResourceType::Wood), LiveCount(ResourceType::Wood));
    EXPECT_EQ(SavedCount(ResourceType::Silver), LiveCount(ResourceType::Silver));
    world_->SetFocused(true);
    ASSERT_TRUE(Play([&] { return bot_->levelsEnded() == 1; })) << State();
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

}  // namespace
