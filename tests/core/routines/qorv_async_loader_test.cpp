#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/routines/qorv_async_loader.h"
#include "core/routines/qorv_routines.h"
#include "engine/data/content.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using Qorv::QorvCore::Scripts::QorvAsync::QorvAsyncLoader;
using Qorv::QorvCore::Scripts::QorvAsync::QorvRoutines;
namespace fs = std::filesystem;

class AsyncLoaderTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        engine::Content::SetRoot(root_.string());
        engine::RegisterRenderAssetTypes();
        Write("templates/Crate.json", R"({"name": "Crate"})");
        Write("assets/Checker.json",
              R"({"type": "Texture2D", "width": 2, "height": 1, "filterMode": "Point",
                  "pixels": ["#FF0000", "#0000FF"]})");
        world().SetBuildList({"Main"});
        world().RegisterSceneBuilder("Main", [](engine::Scene&) { return true; });
        world().Boot({});
        QorvRoutines::InstantiateSingleton(true);
    }
    void TearDown() override { engine::Content::SetRoot("content"); }
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    size_t Warnings(std::string_view fragment) {
        size_t n = 0;
        for (const auto& w : log().Texts(engine::LogLevel::Warning))
            n += w.find(fragment) != std::string::npos;
        return n;
    }
    rwtest::TempFolder folder_{"rw-core-loader"};
    const fs::path root_ = folder_.path();
};

TEST_F(AsyncLoaderTest, MissingPathWarnsOnceAndCallsBackOnceWithNone) {
    struct Case {
        const char* name;
        void (*start)(std::vector<bool>*);
    };
    const Case cases[] = {
        {"template",
         [](std::vector<bool>* calls) {
             QorvAsyncLoader::LoadResourceAsync<engine::Object>(
                 "Nowhere", [calls](engine::Object* o) { calls->push_back(o == nullptr); });
         }},
        {"texture",
         [](std::vector<bool>* calls) {
             QorvAsyncLoader::LoadTexture<engine::Texture2D>(
                 "Nowhere", [calls](engine::Texture2D* t) { calls->push_back(t == nullptr); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log().Clear();
        std::vector<bool> calls;
        c.start(&calls);
        EXPECT_TRUE(calls.empty()) << "never inside the start call";
        Frames(4);
        EXPECT_EQ(calls, std::vector<bool>{true});
        EXPECT_EQ(Warnings("Resource not found at path: Nowhere"), 1u);
    }
}

TEST_F(AsyncLoaderTest, TemplateCopyIsHandedOverAndOwnedByTheCaller) {
    engine::Ref<engine::Object> received;
    int calls = 0;
    QorvAsyncLoader::LoadResourceAsync<engine::Object>("Crate", [&](engine::Object* o) {
        ++calls;
        received = o;
    });
    Frames(3);
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->name(), "Crate(Clone)");
    EXPECT_FALSE(received->isTemplate());
    EXPECT_EQ(received->scene(), world().activeScene());
}

TEST_F(AsyncLoaderTest, CopyOfTheWrongTypeIsDestroyedAndGivesNone) {
    int calls = 0;
    bool got_none = false;
    QorvAsyncLoader::LoadResourceAsync<engine::Component>("Crate", [&](engine::Component* c) {
        ++calls;
        got_none = c == nullptr;
    });
    Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(got_none);
    EXPECT_EQ(world().FindObject("Crate(Clone)"), nullptr) << "no orphaned copy stays";
}

TEST_F(AsyncLoaderTest, TextureCopyIsAnIndependentEqualTexture) {
    engine::Ref<engine::Texture2D> copy;
    QorvAsyncLoader::LoadTexture<engine::Texture2D>("Checker",
                                                    [&](engine::Texture2D* t) { copy = t; });
    Frames(3);
    ASSERT_TRUE(copy);
    auto* original = engine::Resources::Load<engine::Texture2D>("Checker");
    ASSERT_NE(original, nullptr);
    EXPECT_NE(copy.get(), original);
    EXPECT_EQ(copy->name(), "Checker(Clone)");
    EXPECT_EQ(copy->width(), 2);
    EXPECT_EQ(copy->filterMode(), engine::FilterMode::Point);
    EXPECT_EQ(copy->GetPixel(0, 0), original->GetPixel(0, 0));
    EXPECT_EQ(copy->gpuPixels().Get(1, 0), original->gpuPixels().Get(1, 0));
    copy->SetPixel(0, 0, engine::Color::White());
    EXPECT_NE(original->GetPixel(0, 0), engine::Color::White()) << "the copy is its own texture";
}

}  // namespace
