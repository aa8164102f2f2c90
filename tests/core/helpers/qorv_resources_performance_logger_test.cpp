/*
 * Checks a resource loader that times each operation and logs it while handing the results on
 * unchanged. The fixture writes three small textures under a temporary content root and installs
 * the logger; tests then go through engine::Resources and read the info log back as a list of
 * calls. Since loader and content root are global, TearDown resets both. A separate table checks
 * how elapsed times are printed.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/helpers/qorv_resources_performance_logger.h"
#include "engine/data/content.h"
#include "engine/data/resources.h"
#include "engine/render/render_assets.h"
#include "engine/render/texture.h"
#include "tests/support/case_name.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::Texture2D;
using Qorv::QorvCore::QorvResourcesPerformanceLogger;
using std::chrono::nanoseconds;

// The asset the operation table's cases look up (loaded by the test before each call).
engine::Ref<Texture2D> coin_;

class PerformanceLoggerTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        engine::RegisterRenderAssetTypes();
        saved_root_ = engine::Content::Root();
        std::filesystem::create_directories(root_ / "assets" / "Gems");
        Write("Coin", R"({"type": "Texture2D", "width": 2, "height": 1})");
        Write("Gems/Red", R"({"type": "Texture2D", "width": 1, "height": 1})");
        Write("Gems/Blue", R"({"type": "Texture2D", "width": 3, "height": 1})");
        engine::Content::SetRoot(root_.string());
        QorvResourcesPerformanceLogger::Install();
    }
    void TearDown() override {
        // Removes the logger so that later tests do not run through it; loading still works
        // afterwards with no loader set.
        engine::Resources::SetLoader(nullptr);
        engine::Content::SetRoot(saved_root_);
    }
    void Write(const std::string& name, const std::string& json) {
        std::ofstream(root_ / "assets" / (name + ".json")) << json;
    }
    // Every info line is a timing line ("<call> Time: hh:mm:ss.fffffff"); their calls, in order.
    std::vector<std::string> TimedCalls() {
        std::vector<std::string> calls;
        const std::regex shape(R"(^(.*) Time: \d\d:\d\d:\d\d\.\d{7}$)");
        for (const std::string& line : log().Texts(engine::LogLevel::Info)) {
            std::smatch match;
            calls.push_back(std::regex_match(line, match, shape) ? match[1].str()
                                                                 : "malformed: " + line);
        }
        return calls;
    }

    rwtest::TempFolder folder_{"rw-perf-logger"};
    const std::filesystem::path root_ = folder_.path();
    std::string saved_root_;
};

TEST_F(PerformanceLoggerTest, IsTheInstalledLoader) {
    EXPECT_NE(dynamic_cast<QorvResourcesPerformanceLogger*>(&engine::Resources::Loader()), nullptr);
}

struct OperationCase {
    const char* name;
    std::function<void()> call;
    // The expected texts follow the arguments the loader receives, which can differ from the call
    // in the test: Load<Texture2D> arrives with the base type Asset, while LoadAll and LoadAsync
    // pass Texture2D on. An empty type filter is also written as Asset.
    std::vector<std::string> calls;
};

class OperationTable : public PerformanceLoggerTest,
                       public ::testing::WithParamInterface<OperationCase> {};

TEST_P(OperationTable, WritesOneTimedLinePerCallWithItsArguments) {
    coin_ = engine::Resources::Load<Texture2D>("Coin");  // something loaded for the look-ups
    // Drops the timing line of the preparatory load, leaving only what the operation itself
    // writes.
    log().Clear();
    GetParam().call();
    // Order matters for nested calls: a line is written when its call ends, so the inner Load of
    // FindShader comes before the FindShaderByName line.
    EXPECT_EQ(TimedCalls(), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, OperationTable,
    ::testing::Values(
        OperationCase{"Load",
                      [] { engine::Resources::Load<Texture2D>("Gems/Red"); },
                      {"Load(Gems/Red, Asset)"}},
        OperationCase{"LoadAll",
                      [] { engine::Resources::LoadAll<Texture2D>("Gems"); },
                      {"LoadAll(Gems, Texture2D)"}},
        OperationCase{"LoadAsync",
                      [] { engine::Resources::LoadAsync<Texture2D>("Coin"); },
                      {"LoadAsync(Coin, Texture2D)"}},
        OperationCase{"FindObjects",
                      [] { engine::Resources::FindObjectsOfType<Texture2D>(); },
                      {"FindObjectsOfTypeAll(Texture2D)"}},
        OperationCase{"FindAny",
                      [] { engine::Resources::Loader().FindObjectsOfType({}); },
                      {"FindObjectsOfTypeAll(Asset)"}},
        // The built-in shader look-up loads through the installed loader, which times that too.
        OperationCase{"FindShader",
                      [] { engine::Resources::FindShader("Standard"); },
                      {"Load(Standard, Shader)", "FindShaderByName(Standard)"}},
        OperationCase{"Unload",
                      [] { engine::Resources::Unload(coin_.get()); },
                      {"UnloadAsset(Coin (Texture2D))"}},
        OperationCase{
            "UnloadNone", [] { engine::Resources::Unload(nullptr); }, {"UnloadAsset(null)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PerformanceLoggerTest, ResultsPassThroughUnchanged) {
    Texture2D* coin = engine::Resources::Load<Texture2D>("Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->width(), 2);
    const auto gems = engine::Resources::LoadAll<Texture2D>("Gems");
    ASSERT_EQ(gems.size(), 2u);
    // The folder's assets come back in name order, Blue before Red, so gems[1] below is Gems/Red.
    EXPECT_EQ(gems[0]->name(), "Gems/Blue");
    // The three are Coin and the two gems; the earlier look-ups of the same assets add no
    // duplicates.
    EXPECT_EQ(engine::Resources::FindObjectsOfType<Texture2D>().size(), 3u);
    EXPECT_EQ(engine::Resources::Load("Missing"), nullptr);

    auto request = engine::Resources::LoadAsync<Texture2D>("Gems/Red");
    // An asynchronous load finishes only as frames run, even though this asset is already in
    // memory. Its result is that same object, not a second copy.
    EXPECT_FALSE(request->isDone());
    Frames(2);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->asset(), gems[1]);

    engine::Resources::Unload(coin);
    // From here the logger is gone. Coin was unloaded, so it is read again into a new object,
    // while the gems are still the same objects: loaded assets outlive a change of loader.
    engine::Resources::SetLoader(nullptr);
    Texture2D* reloaded = engine::Resources::Load<Texture2D>("Coin");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded, coin);
    EXPECT_EQ(engine::Resources::LoadAll<Texture2D>("Gems"), gems);
}

struct ElapsedCase {
    nanoseconds elapsed;
    const char* text;
};

class ElapsedTable : public ::testing::TestWithParam<ElapsedCase> {};

// Seven digits mean units of 100 ns, and the remainder is cut off: 150 ns is 1.5 units and prints
// as 1, where rounding would print 2. Days appear only when there are some, so 26 hours become
// "1.02:00:00.0000000".
TEST_P(ElapsedTable, PrintsHoursMinutesSecondsAndSevenDigits) {
    EXPECT_EQ(QorvResourcesPerformanceLogger::FormatElapsed(GetParam().elapsed), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Spans, ElapsedTable,
    ::testing::Values(ElapsedCase{nanoseconds{0}, "00:00:00.0000000"},
                      ElapsedCase{nanoseconds{150}, "00:00:00.0000001"},
                      ElapsedCase{nanoseconds{123456700}, "00:00:00.1234567"},
                      ElapsedCase{std::chrono::hours{1} + std::chrono::minutes{2} +
                                      std::chrono::milliseconds{3500},
                                  "01:02:03.5000000"},
                      ElapsedCase{std::chrono::hours{26}, "1.02:00:00.0000000"}),
    [](const auto& info) { return rwtest::CaseName(info.param.text); });

}  // namespace
