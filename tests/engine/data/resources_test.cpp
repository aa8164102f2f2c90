/*
 * Checks how named assets are loaded from JSON files, shared between users, listed by type,
 * unloaded and written back. Each test starts with one file, "Main", adds further files as needed
 * and goes through the static Resources calls. Loading an asset also loads the assets its fields
 * refer to, and a repeated load gives the instance that already exists until it is unloaded or
 * destroyed. Failures are checked in two places: the returned pointer and the error log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/resources.h"
#include "engine/data/resources_module.h"
#include "tests/engine/data/data_fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace datatest {
namespace {

class ResourcesTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        Write("assets/Main.json",
              R"({"type": "GameSettings", "gameScenes": ["Level1", "Level2"]})");
        Install();
    }
    std::vector<std::string> Names(const std::vector<Palette*>& assets) {
        std::vector<std::string> out;
        for (auto* a : assets)
            out.push_back(a->name());
        return out;
    }
};

TEST_F(ResourcesTest, AnAssetReferencedFromTwoPlacesIsOneSharedInstance) {
    Write("assets/Warm.json", R"({"type": "Palette", "settings": "Main"})");
    // Spells the reference as an object with an "asset" key; it must lead to the same instance as
    // the plain name used in Warm.
    Write("assets/Cold.json", R"({"type": "Palette", "settings": {"asset": "Main"}})");
    auto* warm = engine::Resources::Load<Palette>("Warm");
    auto* cold = engine::Resources::Load<Palette>("Cold");
    ASSERT_TRUE(warm && cold);
    auto* main = engine::Resources::Load<GameSettings>("Main");
    EXPECT_EQ(warm->settings.get(), main);
    EXPECT_EQ(cold->settings.get(), main);
    EXPECT_EQ(main->name(), "Main");
    EXPECT_THAT(main->gameScenes, ElementsAre("Level1", "Level2"));
    main->gameScenes.push_back("Changed");  // mutable, and the same for everyone
    // Two names come from the file and one was added in memory, so a count of 3 shows that the
    // file was not read again.
    EXPECT_EQ(engine::Resources::Load<GameSettings>("Main")->gameScenes.size(), 3u);
    EXPECT_EQ(engine::Resources::FindObjectsOfType<GameSettings>().size(), 1u);
    EXPECT_EQ(Errors(), 0u);
}

struct BrokenFileCase {
    const char* name;
    std::string text;  // none: the file is missing
    bool missing;
    std::string fragment;
};

class BrokenAssetTable : public ResourcesTest,
                         public ::testing::WithParamInterface<BrokenFileCase> {};

TEST_P(BrokenAssetTable, NoneAndOneErrorLineNamingTheFile) {
    const auto& c = GetParam();
    // For the missing case no file is written, and the text of the case is not used.
    if (!c.missing) Write("assets/Bad.json", c.text);
    EXPECT_EQ(engine::Resources::Load("Bad"), nullptr);
    // The check is fatal because the lines below read the first entry.
    ASSERT_EQ(Errors(), 1u) << ::testing::PrintToString(ErrorLines());
    EXPECT_THAT(ErrorLines().front(),
                HasSubstr("Designer data: " + Path("assets/Bad.json") + ": "));
    EXPECT_THAT(ErrorLines().front(), HasSubstr(c.fragment));
    // Nothing else is affected.
    EXPECT_NE(engine::Resources::Load<GameSettings>("Main"), nullptr);
}

// The cases fail at successive stages: finding the file, parsing it, checking that it holds an
// object, reading its type and looking that type up. No asset is made in any of them, unlike a bad
// value in a later field, which still gives an asset.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenAssetTable,
    ::testing::Values(
        BrokenFileCase{"Missing", "", true, "asset 'Bad' was not found"},
        BrokenFileCase{"MalformedJson", R"({"type": "Palette", )", false, "malformed JSON"},
        BrokenFileCase{"NotAnObject", "[1, 2]", false, "asset 'Bad': must be an object"},
        BrokenFileCase{"NoType", R"({"tint": [1, 1, 1, 1]})", false,
                       "asset 'Bad', field 'type': must name the asset type"},
        BrokenFileCase{"UnknownType", R"({"type": "Spaceship"})", false,
                       "asset 'Bad', field 'type': unknown asset type 'Spaceship'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourcesTest, BadFieldIsReportedAndTheAssetStillLoads) {
    // "blue" is not an accepted colour text. The bad tint costs one error, while the reference in
    // the same file must still resolve.
    Write("assets/Warm.json", R"({"type": "Palette", "tint": "blue", "settings": "Main"})");
    auto* warm = engine::Resources::Load<Palette>("Warm");
    ASSERT_NE(warm, nullptr);
    EXPECT_NE(warm->settings.get(), nullptr);
    ASSERT_EQ(Errors(), 1u);
    EXPECT_THAT(ErrorLines().front(), HasSubstr(Path("assets/Warm.json") +
                                                ": asset 'Warm', field 'tint': must be a colour"));
}

TEST_F(ResourcesTest, WrongTypeAndInvalidNamesGiveNone) {
    // A load with the wrong type returns null instead of a pointer of another class. The invalid
    // name further down is refused as a name, so each call adds one error.
    EXPECT_EQ(engine::Resources::Load<Palette>("Main"), nullptr);
    EXPECT_TRUE(HasError("asset 'Main' is a GameSettings, not the type asked for"));
    EXPECT_EQ(engine::Resources::Load("../Main"), nullptr);
    EXPECT_TRUE(HasError("'../Main' is not a valid asset name"));
    EXPECT_EQ(Errors(), 2u);
}

TEST_F(ResourcesTest, AssetsMayReferToThemselvesAndToEachOther) {
    // Loop needs Other, and Other needs Loop while Loop is still being loaded. That inner
    // reference must get the instance under construction, or the two files would load each other
    // without end. The event also targets its own asset by name.
    Write("assets/Loop.json", R"({"type": "GameSettings", "extra": "Other",
        "onReady": [{"target": "Loop", "operation": "OpenWindow"}]})");
    Write("assets/Other.json", R"({"type": "GameSettings", "extra": "Loop"})");
    auto* loop = engine::Resources::Load<GameSettings>("Loop");
    ASSERT_NE(loop, nullptr);
    auto* other = engine::Resources::Load<GameSettings>("Other");
    EXPECT_EQ(loop->extra.get(), other);
    EXPECT_EQ(other->extra.get(), loop);
    loop->onReady.Raise();
    EXPECT_EQ(loop->opened, 1);
    EXPECT_EQ(Errors(), 0u) << ::testing::PrintToString(ErrorLines());
}

TEST_F(ResourcesTest, AsyncLoadCompletesAFrameLater) {
    auto request = engine::Resources::LoadAsync("Main");
    std::vector<std::string> seen;
    // The first frame completes "Main" and runs this callback, which makes a second request. That
    // one finishes in the next frame, so "none" arrives one frame after "Main".
    request->OnCompleted([&](engine::ResourceRequest& r) {
        seen.push_back(r.asset() ? r.asset()->name() : "none");
        // A request made while completing waits for a later frame too.
        auto inner = engine::Resources::LoadAsync("Missing");
        // The local handle goes away when the outer callback returns, yet the request still
        // completes.
        inner->OnCompleted(
            [&](engine::ResourceRequest& i) { seen.push_back(i.asset() ? "?" : "none"); });
    });
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->progress(), 0.0f);
    // Nothing has been loaded at this point: the request alone does not build the asset before a
    // frame runs.
    EXPECT_THAT(engine::Resources::FindObjectsOfType<GameSettings>(), IsEmpty());
    Frame();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->asset<GameSettings>(), engine::Resources::Load<GameSettings>("Main"));
    EXPECT_THAT(seen, ElementsAre("Main"));
    Frame();
    EXPECT_THAT(seen, ElementsAre("Main", "none"));
    EXPECT_TRUE(HasError("asset 'Missing' was not found"));
    // Subscribing after completion runs at once.
    request->OnCompleted([&](engine::ResourceRequest&) { seen.push_back("late"); });
    EXPECT_EQ(seen.back(), "late");
}

// Names are paths below the assets folder without the extension, so Sub/A.json becomes "Sub/A" and
// sorts after "B". The text file is skipped.
TEST_F(ResourcesTest, LoadAllOfATypeInNameOrderWithoutBuildingOtherTypes) {
    Write("assets/B.json", R"({"type": "Palette"})");
    Write("assets/Sub/A.json", R"({"type": "Palette"})");
    Write("assets/A.json", R"({"type": "Palette"})");
    Write("assets/Notes.txt", "not designer data");
    EXPECT_THAT(Names(engine::Resources::LoadAll<Palette>()), ElementsAre("A", "B", "Sub/A"));
    // Main.json lies in the same folder, but looking for palettes must not create its asset.
    EXPECT_THAT(engine::Resources::FindObjectsOfType<GameSettings>(), IsEmpty());
    // The argument limits the search to a folder, while the names found keep their full form.
    EXPECT_THAT(Names(engine::Resources::LoadAll<Palette>("Sub")), ElementsAre("Sub/A"));
    EXPECT_EQ(engine::Resources::LoadAll("").size(), 4u);  // every type, Main included
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ResourcesTest, UnloadDestroysAndTheNextLoadReadsTheFileAgain) {
    auto* first = engine::Resources::Load<GameSettings>("Main");
    engine::Ref<GameSettings> handle(first);
    // Changes the copy in memory, so that the 2 names seen after the next load can only come from
    // the file.
    first->gameScenes.clear();
    engine::Resources::Unload(first);
    // The handle is already empty before the next frame, so Unload takes effect at once.
    EXPECT_FALSE(handle);
    EXPECT_THAT(engine::Resources::FindObjectsOfType<GameSettings>(), IsEmpty());
    Frame();
    auto* second = engine::Resources::Load<GameSettings>("Main");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gameScenes.size(), 2u);
    // Destroying an asset through the world has the same effect.
    engine::DestroyImmediate(second);
    EXPECT_EQ(engine::Resources::Load<GameSettings>("Main")->gameScenes.size(), 2u);
    EXPECT_EQ(Errors(), 0u);
}

class CountingLoader : public engine::ResourceLoader {
public:
    // Forwards to the base class, so loading works as usual while the names are noted. Each name
    // is copied into a string because a string_view does not own its text.
    engine::Asset* Load(std::string_view name, std::string_view type) override {
        calls.emplace_back(name);
        return ResourceLoader::Load(name, type);
    }
    std::vector<std::string> calls;
};

TEST_F(ResourcesTest, AnInstalledLoaderSeesLoadsAndReferences) {
    Write("assets/Warm.json", R"({"type": "Palette", "settings": "Main"})");
    auto loader = std::make_shared<CountingLoader>();
    engine::Resources::SetLoader(loader);
    ASSERT_NE(engine::Resources::Load<Palette>("Warm"), nullptr);
    // The order shows the nesting: Warm is asked for first, and Main follows when Warm's settings
    // field is read.
    EXPECT_THAT(loader->calls, ElementsAre("Warm", "Main"));
    // Null takes the custom loader out of use. The load after it works without adding to its
    // calls, which stay at 2.
    engine::Resources::SetLoader(nullptr);
    engine::Resources::Load("Warm");
    EXPECT_EQ(loader->calls.size(), 2u);
}

TEST_F(ResourcesTest, AssetsReferToTemplatesByName) {
    Write("assets/WithOverlay.json", R"({"type": "GameSettings", "overlayTemplate": "Overlay"})");
    Write("templates/Overlay.json", R"({"components": [{"type": "Marker"}]})");
    auto* settings = engine::Resources::Load<GameSettings>("WithOverlay");
    ASSERT_NE(settings, nullptr);
    // The field holds the template itself and not an instance of it, hence the same pointer as
    // LoadTemplate returns.
    engine::Object* overlay = settings->overlayTemplate.get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isTemplate());
    EXPECT_EQ(overlay->name(), "Overlay");
    EXPECT_EQ(overlay, engine::Resources::LoadTemplate("Overlay"));
    EXPECT_NE(overlay->GetComponent<Marker>(), nullptr);
}

TEST_F(ResourcesTest, WrittenAssetReadsBackTheSame) {
    // Mixes the accepted colour forms, four numbers and hex with and without alpha, so the written
    // file has to reproduce values from each of them.
    Write("assets/Warm.json", R"({"type": "Palette", "settings": "Main",
        "colours": [[1, 0, 0, 1], "#00ff00"], "tint": "#ffffff80"})");
    auto* warm = engine::Resources::Load<Palette>("Warm");
    const auto written = engine::WriteAssetFields(*warm);
    EXPECT_EQ(written["type"], "Palette");
    EXPECT_EQ(written["settings"], "Main");
    // The written JSON includes the "type" entry, so it can be loaded as an asset file without
    // further changes.
    Write("assets/Copy.json", written.dump());
    auto* copy = engine::Resources::Load<Palette>("Copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->settings.get(), warm->settings.get());
    // Colours are compared exactly, so writing must not round a value such as 128 / 255.
    EXPECT_EQ(copy->colours, warm->colours);
    EXPECT_EQ(copy->tint, warm->tint);
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace datatest
