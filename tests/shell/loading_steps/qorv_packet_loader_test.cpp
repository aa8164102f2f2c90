/*
 * Runs the packet loader through its whole flow on a simulated clock and records what its
 * receivers see. LoadPacket raises a first text at once, pauses, runs the packets one after
 * another while forwarding their progress texts, gives the final text and the haptic, pauses again
 * and raises allPacketLoaded. One fixture builds the loader in memory with packets whose steps and
 * faults are scripted; the other loads it from JSON assets in a temporary folder. Haptics are
 * recorded in shared state, so both fixtures reset them before and after a test.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/task_waits.h"
#include "engine/data/content.h"
#include "engine/data/resources.h"
#include "sdk/haptics.h"
#include "shell/loading_steps/load_packet_bundle.h"
#include "shell/loading_steps/qorv_packet_loader.h"
#include "shell/splash/qorv_splash_registration.h"
#include "tests/support/case_name.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

using Qorv::QorvCore::LoadPacketBundle;
using Qorv::QorvCore::Scripts::SplashScreen::QorvPacketLoader;
using Qorv::QorvCore::Scripts::SplashScreen::RegisterSplashTypes;

// The expected texts must match the loader's byte for byte; the splash screen tests spell the same
// texts out again, so a change of wording touches both places.
constexpr const char* kCheck = "Проверка обновлений...";
// Final text when the packet list is empty.
constexpr const char* kUpToDate = "Актуальная версия клиента!";
// Final text after packets have run, even if some of them failed.
constexpr const char* kFinished = "Загрузка завершена!";

// A packet whose steps a test scripts: progress values to report (one per frame after the
// first), and a fault to raise at the start or at the end.
class ScriptedPacket final : public QorvPacket {
public:
    RW_ASSET_TYPE("Tests.ScriptedPacket")
    enum class Fault { None, Throws, FaultsLater };

    // Percentages, where 100 is what marks a packet as loaded.
    std::vector<float> steps;
    // Throws leaves Load before there is a task to await. FaultsLater is raised inside the
    // coroutine, so it travels in the task and surfaces where the task is awaited. The loader has
    // to handle both routes.
    Fault fault = Fault::None;
    // Not owned and may be null, in which case Note drops the line.
    std::vector<std::string>* journal = nullptr;

    // Deliberately not a coroutine: with a co_await in this body the throw would be stored in the
    // returned task, and the two faults would take the same route. The coroutine part therefore
    // sits in Run.
    engine::Task<void> Load() override {
        if (fault == Fault::Throws) throw std::runtime_error("no network");
        return Run();
    }

private:
    engine::Task<void> Run() {
        Note("start " + namePacket);
        for (float step : steps) {
            SetProgress(step);
            // Yields after the last step too, so a packet with two steps ends two frames after it
            // started.
            co_await engine::Yield();
        }
        // Comes after the steps, so the progress texts of a faulting packet still appear but its
        // "end" line does not.
        if (fault == Fault::FaultsLater) throw std::runtime_error("corrupt bundle");
        Note("end " + namePacket);
    }
    void Note(const std::string& line) {
        if (journal) journal->push_back(line);
    }
};

class PacketLoaderTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        RegisterSplashTypes();
        sdk::Haptics::Reset();
        world().SetBuildList({"First"});
        world().RegisterSceneBuilder("First", [](engine::Scene&) { return true; });
        world().Boot({});
        loader_ = std::make_unique<QorvPacketLoader>();
        // What the loader's receivers see, each text with the haptic count at that moment.
        loader_->handleGlobalProgressState.AddListener([this](const std::string& text) {
            // Both vectors grow together, so an index in one names the same moment in the other.
            texts_.push_back(text);
            haptics_at_text_.push_back(sdk::Haptics::played().size());
        });
        loader_->allPacketLoaded.AddListener([this] { ++done_; });
    }
    void TearDown() override { sdk::Haptics::Reset(); }

    ScriptedPacket& AddScripted(const std::string& name, std::vector<float> steps = {}) {
        auto packet = std::make_unique<ScriptedPacket>();
        packet->namePacket = name;
        packet->steps = std::move(steps);
        packet->journal = &journal_;
        // The loader gets a plain pointer while owned_ keeps the packet alive. The pointer must be
        // taken before the move on the next line, which empties the local. The returned reference
        // stays valid as owned_ grows, since only the unique_ptrs move and not the packets.
        loader_->packets.emplace_back(packet.get());
        owned_.push_back(std::move(packet));
        return static_cast<ScriptedPacket&>(*owned_.back());
    }
    LoadPacketBundle& AddBundle() {
        auto packet = std::make_unique<LoadPacketBundle>();
        loader_->packets.emplace_back(packet.get());
        owned_.push_back(std::move(packet));
        return static_cast<LoadPacketBundle&>(*owned_.back());
    }
    // Frames of 20 ms until allPacketLoaded or the limit; the number of frames it took.
    int RunUntilDone(int limit = 50) {
        // Returns -1 when the limit passes without completion. done_ is not cleared here, so a
        // test that runs the loader twice must set it to 0 first, or the second run would seem
        // finished after one frame.
        for (int i = 1; i <= limit; ++i) {
            Frame(0.02);
            if (done_ > 0) return i;
        }
        return -1;
    }

    std::unique_ptr<QorvPacketLoader> loader_;
    std::vector<std::unique_ptr<QorvPacket>> owned_;
    std::vector<std::string> texts_;
    std::vector<size_t> haptics_at_text_;
    std::vector<std::string> journal_;
    int done_ = 0;
};

// The two haptic counts together fix the order of text and haptic: 0 at the last text and 1 in all
// means the text came first, while 1 and 1 means the haptic did.
struct EndingCase {
    const char* label;
    bool with_bundle;
    bool feedback;
    std::vector<std::string> texts;
    // Haptics played when the last text arrived, and in all.
    size_t haptics_at_last_text;
    size_t haptics;
    friend void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.label; }
};

class PacketLoaderEndings : public PacketLoaderTest,
                            public ::testing::WithParamInterface<EndingCase> {};

TEST_P(PacketLoaderEndings, TextsHapticAndOneCompletion) {
    const EndingCase& c = GetParam();
    if (c.with_bundle) AddBundle();
    loader_->enabledFeedback = c.feedback;
    // Differs from the LightImpact that a loader has by default, so the check of the played types
    // proves that the field is used.
    loader_->hapticTypes = sdk::HapticTypes::HeavyImpact;
    loader_->LoadPacket();
    EXPECT_THAT(texts_, ElementsAre(kCheck)) << "the first text is raised inside LoadPacket";
    EXPECT_GT(RunUntilDone(), 0);
    // Keeps stepping after completion, so a second allPacketLoaded would raise done_ to 2.
    Frames(10, 0.02);
    EXPECT_EQ(done_, 1);
    EXPECT_THAT(texts_, ElementsAreArray(c.texts));
    EXPECT_EQ(haptics_at_text_.back(), c.haptics_at_last_text);
    EXPECT_EQ(sdk::Haptics::played().size(), c.haptics);
    for (auto played : sdk::Haptics::played())
        EXPECT_EQ(played, sdk::HapticTypes::HeavyImpact);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "Start Loaded Pack"));
    EXPECT_EQ(log().ErrorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    PacketLoader, PacketLoaderEndings,
    ::testing::Values(
        // Without packets the text comes before the haptic; with packets after it.
        EndingCase{"Empty", false, true, {kCheck, kUpToDate}, 0, 1},
        EndingCase{"EmptyNoFeedback", false, false, {kCheck, kUpToDate}, 0, 0},
        EndingCase{"Bundle", true, true, {kCheck, kFinished}, 1, 1},
        EndingCase{"BundleNoFeedback", true, false, {kCheck, kFinished}, 0, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PacketLoaderTest, CompletionComesAfterTwoPausesOfTimeDelay) {
    loader_->timeDelayMs = 50;
    loader_->LoadPacket();
    Frames(2, 0.02);
    EXPECT_THAT(texts_, ElementsAre(kCheck)) << "40 ms: still in the first pause";
    // At 60 ms the 50 ms pause is over. The next one runs from this frame and is due at 110 ms, so
    // 80 and 100 ms are too early and the frame at 120 ms completes the flow.
    Frame(0.02);
    EXPECT_THAT(texts_, ElementsAre(kCheck, kUpToDate));
    EXPECT_EQ(sdk::Haptics::played().size(), 1u);
    Frames(2, 0.02);
    EXPECT_EQ(done_, 0) << "the second pause has not passed yet";
    Frame(0.02);
    EXPECT_EQ(done_, 1);
}

TEST_F(PacketLoaderTest, PacketsRunOneAfterAnotherWithTheirProgressTexts) {
    AddScripted("Data", {42.5f, 100.0f});
    AddScripted("Levels", {10.0f});
    loader_->LoadPacket();
    EXPECT_GT(RunUntilDone(), 0);
    // "end Data" before "start Levels" shows that packets never overlap.
    EXPECT_THAT(journal_, ElementsAre("start Data", "end Data", "start Levels", "end Levels"));
    EXPECT_THAT(texts_,
                ElementsAre(kCheck, "Data... 42.5%", "Data... 100%", "Levels... 10%", kFinished));
    EXPECT_EQ(haptics_at_text_.back(), 1u);
    EXPECT_TRUE(owned_[0]->Loaded());
    // Levels stops at 10%, so its flag stays false, yet the loader finished: it waits for the task
    // to end and not for the packet to reach 100%.
    EXPECT_FALSE(owned_[1]->Loaded());
}

TEST_F(PacketLoaderTest, CodeListenersGoAfterLoadDesignerListenersStayAndASecondRunAddsAgain) {
    ScriptedPacket& packet = AddScripted("Data", {50.0f});
    // A designer wiring of the packet's progress straight into the loader.
    ASSERT_TRUE(packet.handleProgress.AddDesignerListener(
        {loader_.get(), "UpdateState", engine::ListenerArgMode::Dynamic, {}}));
    packet.handleProgress.AddListener([](const std::string&) {});
    loader_->LoadPacket();
    Frame(0.02);
    // Two code listeners: the empty one added above and the loader's own.
    EXPECT_EQ(packet.handleProgress.listenerCount(), 2u) << "the loader's forwarder while loading";
    RunUntilDone();
    EXPECT_EQ(packet.handleProgress.listenerCount(), 0u) << "every code listener is removed";
    EXPECT_EQ(packet.handleProgress.designerListenerCount(), 1u);
    texts_.clear();
    // Raised outside any run, so the text can reach texts_ only through the designer wiring into
    // the loader's UpdateState.
    packet.SetProgress(60.0f);
    EXPECT_THAT(texts_, ElementsAre("Data... 60%")) << "only the designer wiring is left";

    texts_.clear();
    done_ = 0;
    loader_->LoadPacket();
    Frame(0.02);
    // One this time, since the first run also removed the test's own empty listener.
    EXPECT_EQ(packet.handleProgress.listenerCount(), 1u);
    RunUntilDone();
    EXPECT_EQ(done_, 1);
    EXPECT_THAT(texts_, ElementsAre(kCheck, "Data... 50%", "Data... 50%", kFinished))
        << "designer and forwarded copies of the one progress text";
}

TEST_F(PacketLoaderTest, FailingPacketsAndEmptySlotsAreReportedAndLoadingGoesOn) {
    ScriptedPacket& throws = AddScripted("Throws");
    throws.fault = ScriptedPacket::Fault::Throws;
    // Takes index 1, because the packet added above fills index 0; the error line below names the
    // slot by that index.
    loader_->packets.emplace_back(nullptr);
    ScriptedPacket& later = AddScripted("Later", {30.0f});
    later.fault = ScriptedPacket::Fault::FaultsLater;
    AddScripted("Last", {100.0f});
    loader_->LoadPacket();
    EXPECT_GT(RunUntilDone(), 0);
    EXPECT_EQ(done_, 1);
    EXPECT_THAT(texts_, ElementsAre(kCheck, "Later... 30%", "Last... 100%", kFinished));
    // The packet named Throws leaves no line at all, since its exception comes before Run could
    // write one.
    EXPECT_THAT(journal_, ElementsAre("start Later", "start Last", "end Last"));
    // The forwarder has to be removed on the failure path as well, or a later run would add a
    // second one and double the texts.
    EXPECT_EQ(later.handleProgress.listenerCount(), 0u);
    const auto errors = log().Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_THAT(errors[0], HasSubstr("(Throws) failed: no network"));
    EXPECT_THAT(errors[1], HasSubstr("packets[1] is empty; skipped"));
    EXPECT_THAT(errors[2], HasSubstr("(Later) failed: corrupt bundle"));
}

TEST_F(PacketLoaderTest, ThrowingHapticIsLoggedAndLoadingGoesOn) {
    // The loader keeps its defaults here, feedback on and LightImpact, which is why the logged
    // exception names that type.
    sdk::Haptics::FailNext(1);
    loader_->LoadPacket();
    EXPECT_GT(RunUntilDone(), 0);
    EXPECT_THAT(texts_, ElementsAre(kCheck, kUpToDate));
    EXPECT_TRUE(sdk::Haptics::played().empty());
    EXPECT_EQ(log().Texts(engine::LogLevel::Exception).size(), 1u);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "LightImpact"));
}

TEST_F(PacketLoaderTest, ReceiverThatThrowsEndsTheFlowWithALineSayingSo) {
    loader_->handleGlobalProgressState.AddListener([](const std::string& text) {
        // Thrown from inside the loader's own raise of the final text. Unlike a failing haptic or
        // packet, this stops the flow, so completion is never raised and RunUntilDone gives -1.
        if (text == kUpToDate) throw std::runtime_error("label gone");
    });
    loader_->LoadPacket();
    EXPECT_EQ(RunUntilDone(10), -1);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error,
                               "loading stopped: label gone; allPacketLoaded was not raised"));
}

struct ProgressCase {
    std::vector<float> values;
    const char* last_text;
    bool loaded;
};

class PacketProgress : public ::testing::TestWithParam<ProgressCase> {};

// Needs no world and no loader: progress, text and flag live in the packet alone.
TEST_P(PacketProgress, TextAndLoadedFlag) {
    LoadPacketBundle packet;
    packet.namePacket = "Data";
    std::string last;
    packet.handleProgress.AddListener([&](const std::string& text) { last = text; });
    for (float v : GetParam().values)
        packet.SetProgress(v);
    EXPECT_EQ(last, GetParam().last_text);
    EXPECT_EQ(packet.Loaded(), GetParam().loaded);
    // The value is kept as given and not clamped, so 250 stays 250 and still counts as loaded.
    EXPECT_EQ(packet.Progress(), GetParam().values.back());
}

// The flag latches: 100 followed by 50 shows 50% but stays loaded. 99.99 is neither rounded up in
// the text nor taken as loaded, and whole numbers are written without decimals.
INSTANTIATE_TEST_SUITE_P(PacketLoader, PacketProgress,
                         ::testing::Values(ProgressCase{{42.5f}, "Data... 42.5%", false},
                                           ProgressCase{{100.0f}, "Data... 100%", true},
                                           ProgressCase{{100.0f, 50.0f}, "Data... 50%", true},
                                           ProgressCase{{99.99f}, "Data... 99.99%", false},
                                           ProgressCase{{0.1f}, "Data... 0.1%", false},
                                           ProgressCase{{250.0f}, "Data... 250%", true}),
                         [](const auto& info) { return rwtest::CaseName(info.param.last_text); });

// The bundle's task is already finished when Load returns, and no progress is reported, not even
// 100. The flag therefore stays false, while the loader still completes with such a packet in its
// list.
TEST_F(PacketLoaderTest, BundleLoadIsCompleteAtOnceAndTouchesNothing) {
    LoadPacketBundle packet;
    int texts = 0;
    packet.handleProgress.AddListener([&](const std::string&) { ++texts; });
    engine::Task<void> loading = packet.Load();
    EXPECT_TRUE(loading.IsSucceeded());
    EXPECT_EQ(texts, 0);
    EXPECT_FALSE(packet.Loaded());
    EXPECT_EQ(packet.Progress(), 0.0f);
}

// Designer data in a temporary content folder.
class PacketLoaderDataTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root_ / "assets");
        engine::Content::SetRoot(root_.string());
        RegisterSplashTypes();
        sdk::Haptics::Reset();
        world().SetBuildList({"First"});
        world().RegisterSceneBuilder("First", [](engine::Scene&) { return true; });
        world().Boot({});
    }
    void TearDown() override {
        sdk::Haptics::Reset();
        // The content root is shared by the whole process and the temporary folder goes away with
        // the fixture, so the root is put back for later tests.
        engine::Content::SetRoot("content");
    }
    void WriteAsset(const std::string& name, const std::string& json) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be loaded right after.
        std::ofstream(root_ / "assets" / (name + ".json")) << json;
    }
    // Declared before root_, which is initialised from it; members are initialised in declaration
    // order.
    rwtest::TempFolder folder_{"rw-packets"};
    const std::filesystem::path root_ = folder_.path();
};

TEST_F(PacketLoaderDataTest, AssetReadsItsFieldsAndRunsItsPackets) {
    WriteAsset("Loader", R"({"type": "QorvPacketLoader", "timeDelayMs": 30,
        "enabledFeedback": true, "hapticTypes": "MediumImpact", "packets": ["Bundle"]})");
    // The loader's "packets" entry refers to this asset by its file name, so the file must exist
    // before the loader is loaded.
    WriteAsset("Bundle", R"({"type": "LoadPacketBundle", "namePacket": "Bundle"})");
    auto* loader = engine::Resources::Load<QorvPacketLoader>("Loader");
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->timeDelayMs, 30);
    EXPECT_EQ(loader->hapticTypes, sdk::HapticTypes::MediumImpact);
    ASSERT_EQ(loader->packets.size(), 1u);
    EXPECT_EQ(loader->packets[0]->namePacket, "Bundle");
    std::vector<std::string> texts;
    loader->handleGlobalProgressState.AddListener(
        [&](const std::string& text) { texts.push_back(text); });
    int done = 0;
    loader->allPacketLoaded.AddListener([&] { ++done; });
    loader->LoadPacket();
    // With pauses of 30 ms and frames of 20 ms, the first pause ends at 40 ms and the second at 80
    // ms, well within these 200 ms.
    Frames(10, 0.02);
    EXPECT_EQ(done, 1);
    EXPECT_THAT(texts, ElementsAre(kCheck, kFinished));
    EXPECT_THAT(sdk::Haptics::played(), ElementsAre(sdk::HapticTypes::MediumImpact));
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(PacketLoaderDataTest, BadFieldsAreReportedAndTheRestStillLoads) {
    WriteAsset("Loader", R"({"type": "QorvPacketLoader", "hapticTypes": "Buzz",
        "packets": ["Missing"]})");
    auto* loader = engine::Resources::Load<QorvPacketLoader>("Loader");
    ASSERT_NE(loader, nullptr);
    // An unknown name leaves the field at its default after reporting it.
    EXPECT_EQ(loader->hapticTypes, sdk::HapticTypes::LightImpact);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Buzz"));
    int done = 0;
    loader->allPacketLoaded.AddListener([&] { ++done; });
    // Drops the errors from loading the asset, so the check below can only match a line written by
    // LoadPacket.
    log().Clear();
    loader->LoadPacket();
    Frames(10, 0.02);
    EXPECT_EQ(done, 1) << "the missing packet is an empty slot and is skipped";
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "packets[0] is empty; skipped"));
}

TEST_F(PacketLoaderDataTest, UnloadedWhileWaitingEndsWithAnErrorLine) {
    WriteAsset("Loader", R"({"type": "QorvPacketLoader"})");
    auto* loader = engine::Resources::Load<QorvPacketLoader>("Loader");
    ASSERT_NE(loader, nullptr);
    loader->LoadPacket();
    // The flow is suspended in its first pause here, so when it wakes the loader is already gone;
    // it must notice that and stop before touching any field or playing a haptic.
    engine::Resources::Unload(loader);
    Frames(5, 0.02);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "unloaded while loading"));
    EXPECT_TRUE(sdk::Haptics::played().empty());
}

}  // namespace
