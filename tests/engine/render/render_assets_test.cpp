/*
 * Builds textures, sprites, materials and render textures from JSON descriptions and checks the
 * resulting objects or the error thrown. A description is parsed, its "type" member selects a
 * registered factory, and the factory receives a resolver through which it finds the other assets
 * it names. A test that refers to a texture has to put it in the resolver's table before it
 * builds. The last tests leave the factories aside and check how colours are read from text and
 * written back.
 */
#include <map>

#include <gtest/gtest.h>

#include "engine/base/asset.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/support/case_name.h"

namespace {

using engine::Asset;
using engine::Color;
using nlohmann::json;

// Resolves names from a fixed table of assets already built.
class TableResolver : public engine::AssetResolver {
public:
    // The map owns the assets and Resolve hands out raw pointers to them, so such a pointer lasts
    // only as long as its entry.
    std::map<std::string, std::unique_ptr<Asset>> assets;
    Asset* Resolve(std::string_view name, std::string_view type) override {
        auto it = assets.find(std::string(name));
        // A name stored under another type counts as absent: asking for a texture's name as a
        // Sprite gives null.
        if (it == assets.end() || it->second->AssetType() != type) return nullptr;
        return it->second.get();
    }
    std::string_view CurrentFile() const override { return "test.json"; }
};

class RenderAssetsTest : public rwtest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        engine::RegisterRenderAssetTypes();
    }
    // Exceptions from the factory pass straight through to the caller, which the tests for bad
    // descriptions depend on.
    std::unique_ptr<Asset> Build(const json& d) {
        const auto* factory = engine::AssetTypes::Find(d.at("type").get<std::string>());
        EXPECT_NE(factory, nullptr);
        return (*factory)(d, resolver);
    }
    // Empty at the start of each test, because gtest creates a new fixture object for each one.
    TableResolver resolver;
};

TEST_F(RenderAssetsTest, TextureFromPixelsOrASolidColour) {
    // Width 2 times height 1 asks for two pixels. One is given as a number list and the other as
    // text, so both spellings have to work within one array.
    auto asset = Build(json::parse(R"({"type": "Texture2D", "name": "Icon", "width": 2,
        "height": 1, "filterMode": "Point", "pixels": [[1, 0, 0], "#00FF0080"]})"));
    auto* texture = dynamic_cast<engine::Texture2D*>(asset.get());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->name(), "Icon");
    EXPECT_EQ(texture->filterMode(), engine::FilterMode::Point);
    EXPECT_EQ(texture->GetPixel(0, 0), Color::Red());
    // Hex 80 is 128, so the expected alpha is 128 / 255, about 0.502. The comparison allows one
    // 8-bit step.
    EXPECT_TRUE(rwtest::ColorNear(texture->gpuPixels().Get(1, 0), {0, 1, 0, 128 / 255.0f}));

    auto solid = Build(json::parse(R"({"type": "Texture2D", "width": 3, "height": 3,
        "format": "RGB24", "color": "white", "readable": false})"));
    auto* flat = dynamic_cast<engine::Texture2D*>(solid.get());
    EXPECT_FALSE(flat->isReadable());
    // The pixels can still be checked here although the texture is not readable. (2, 2) is the
    // last pixel of the 3 by 3 image, so the fill has to cover the whole of it.
    EXPECT_EQ(flat->gpuPixels().Get(2, 2), Color::White());
}

TEST_F(RenderAssetsTest, SpriteAndMaterialResolveTheirTextures) {
    auto sheet = std::make_unique<engine::Texture2D>(64, 32);
    // Taken before the move, which leaves the unique_ptr empty. The texture keeps its address when
    // the table becomes its owner.
    engine::Texture2D* sheet_raw = sheet.get();
    resolver.assets["Sheet"] = std::move(sheet);

    auto sprite_asset = Build(json::parse(R"({"type": "Sprite", "texture": "Sheet",
        "rect": [32, 0, 32, 32], "pivot": [0.5, 0], "pixelsPerUnit": 32})"));
    auto* sprite = dynamic_cast<engine::Sprite*>(sprite_asset.get());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), sheet_raw);
    // The description gives the pivot as a fraction of the rect, and the sprite reports it in
    // pixels within the rect: 0.5 * 32 = 16 and 0 * 32 = 0. The rect's own offset of 32 is not
    // added. The size below is in units: 32 pixels at 32 per unit make 1.
    EXPECT_EQ(sprite->pivot(), glm::vec2(16, 0));
    EXPECT_EQ(sprite->size(), glm::vec2(1, 1));

    auto material_asset = Build(json::parse(R"({"type": "Material", "shader": "Custom/Glow",
        "colors": {"_EmissionColor": [0, 0, 0, 1]}, "floats": {"_Glossiness": 0.25},
        "vectors": {"_RippleSpeed": [0.2, 0.05]}, "textures": {"_MainTex": "Sheet"},
        "keywords": ["_EMISSION"]})"));
    auto* material = dynamic_cast<engine::Material*>(material_asset.get());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shaderName(), "Custom/Glow");
    EXPECT_EQ(material->GetColor("_EmissionColor"), Color::Black());
    EXPECT_FLOAT_EQ(material->GetFloat("_Glossiness"), 0.25f);
    // The description gives two components; the missing z and w become 0.
    EXPECT_EQ(material->GetVector("_RippleSpeed"), glm::vec4(0.2f, 0.05f, 0, 0));
    EXPECT_EQ(material->mainTexture(), sheet_raw);
    EXPECT_TRUE(material->IsKeywordEnabled("_EMISSION"));
}

TEST_F(RenderAssetsTest, RenderTextureDescription) {
    auto asset = Build(json::parse(
        R"({"type": "RenderTexture", "width": 128, "height": 64, "depth": 16, "format": "ARGBHalf"})"));
    auto* target = dynamic_cast<engine::RenderTexture*>(asset.get());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->depth(), 16);
    EXPECT_EQ(target->format(), engine::RenderTextureFormat::ARGBHalf);
}

struct BadDescription {
    const char* name;
    const char* text;
    const char* message;  // a fragment of the error
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from the fixture.
class BadRenderAssets : public RenderAssetsTest,
                        public ::testing::WithParamInterface<BadDescription> {};

TEST_P(BadRenderAssets, ThrowANamedError) {
    // Parsed outside the try block, so a typing mistake in the table is not taken for the expected
    // error. The catch accepts std::runtime_error only, and nlohmann's own exceptions do not
    // derive from it, so a bad field has to be reported by an error that does.
    const json d = json::parse(GetParam().text);
    try {
        Build(d);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// The expected fragments name the offending field or value, so an error for another reason does
// not pass. PixelCount, for example, gives one colour where 2 * 2 = 4 are needed. "Nope" cannot be
// resolved because the table is empty.
INSTANTIATE_TEST_SUITE_P(
    All, BadRenderAssets,
    ::testing::Values(
        BadDescription{"NoWidth", R"({"type": "Texture2D", "height": 2})", "\"width\""},
        BadDescription{"ZeroSize", R"({"type": "Texture2D", "width": 0, "height": 2})", "outside"},
        BadDescription{"UnknownFormat",
                       R"({"type": "Texture2D", "width": 1, "height": 1, "format": "DXT5"})",
                       "DXT5"},
        BadDescription{"PixelCount",
                       R"({"type": "Texture2D", "width": 2, "height": 2, "pixels": [[1,1,1]]})",
                       "4 colours"},
        BadDescription{"BadColour",
                       R"({"type": "Texture2D", "width": 1, "height": 1, "color": "#GG0000"})",
                       "#GG0000"},
        BadDescription{"ColourAndPixels",
                       R"({"type": "Texture2D", "width": 1, "height": 1, "color": "red",
                           "pixels": ["red"]})",
                       "not both"},
        BadDescription{"MissingSpriteTexture", R"({"type": "Sprite", "texture": "Nope"})", "Nope"},
        BadDescription{"BadFilter",
                       R"({"type": "Texture2D", "width": 1, "height": 1, "filterMode": "Soft"})",
                       "Soft"},
        BadDescription{"MaterialFloatNotNumber",
                       R"({"type": "Material", "floats": {"_Glossiness": "high"}})", "_Glossiness"},
        BadDescription{"RenderTextureDepth",
                       R"({"type": "RenderTexture", "width": 4, "height": 4, "depth": 8})",
                       "depth"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderAssetsTest, SpriteRectMustLieInsideItsTexture) {
    resolver.assets["Small"] = std::make_unique<engine::Texture2D>(8, 8);
    // The rect starts at 4 and is 8 long on both axes, so it ends at 12, beyond the 8 pixels of
    // the texture.
    EXPECT_THROW(
        Build(json::parse(R"({"type": "Sprite", "texture": "Small", "rect": [4, 4, 8, 8]})")),
        std::runtime_error);
}

struct HtmlCase {
    const char* text;
    bool ok;
    // Compared only when ok is true; the rejected texts leave it at its default.
    Color color;
};

class HtmlColours : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(HtmlColours, ParseByTheDocumentedGrammar) {
    // Four distinct values that no accepted text in the table produces, so a failed parse that
    // still writes to its output is noticed.
    Color out{0.1f, 0.2f, 0.3f, 0.4f};
    const Color before = out;
    EXPECT_EQ(engine::ColorUtility::TryParseHtmlString(GetParam().text, out), GetParam().ok);
    // The tolerance is far below one 8-bit step of about 0.0039, so a channel that is off by one
    // fails.
    EXPECT_TRUE(rwtest::ColorNear(out, GetParam().ok ? GetParam().color : before, 1e-6f));
}

// In the short forms each digit is doubled: the final 8 of "#f008" means hex 88, which is 136.
// Outer spaces and either letter case are accepted, while five digits or hex digits without the #
// are not.
INSTANTIATE_TEST_SUITE_P(All, HtmlColours,
                         ::testing::Values(HtmlCase{"#F00", true, {1, 0, 0, 1}},
                                           HtmlCase{"#f008", true, {1, 0, 0, 136 / 255.0f}},
                                           HtmlCase{"#0000FF", true, {0, 0, 1, 1}},
                                           HtmlCase{" #00ff0080 ", true, {0, 1, 0, 128 / 255.0f}},
                                           HtmlCase{"Red", true, {1, 0, 0, 1}},
                                           HtmlCase{"clear", true, {0, 0, 0, 0}},
                                           HtmlCase{"#12345", false, {}},
                                           HtmlCase{"#GGGGGG", false, {}}, HtmlCase{"", false, {}},
                                           HtmlCase{"reddish", false, {}},
                                           HtmlCase{"FF0000", false, {}}),
                         [](const auto& info) { return rwtest::SpelledName(info.param.text); });

TEST(ColorTextTest, HtmlStringsRoundTrip) {
    // Channels are rounded to the nearest byte: 0.5 * 255 = 127.5 becomes 128, hex 80, and 0.25 *
    // 255 = 63.75 becomes 64, hex 40.
    EXPECT_EQ(engine::ColorUtility::ToHtmlStringRGBA({1, 0.5f, 0, 0.25f}), "FF800040");
    // Values outside 0 to 1 are clamped instead of wrapping round, so 2 gives FF and -1 gives 00.
    EXPECT_EQ(engine::ColorUtility::ToHtmlStringRGB({2, -1, 0, 1}), "FF0000");
}

}  // namespace
