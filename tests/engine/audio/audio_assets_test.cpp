/*
 * Builds audio assets from small JSON texts and checks what comes out. Both the plain test and the
 * table of bad inputs go through one helper, which registers the audio types, parses the text and
 * hands it to the factory found under its "type". Good texts are judged by the asset's values, bad
 * ones by the wording of the exception.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/asset.h"
#include "tests/support/case_name.h"

namespace {

using nlohmann::json;

// Resolves each reference to null, which is enough here because no text in these tests refers to
// another asset.
class NoResolver : public engine::AssetResolver {
public:
    engine::Asset* Resolve(std::string_view, std::string_view) override { return nullptr; }
    std::string_view CurrentFile() const override { return "test.json"; }
};

std::unique_ptr<engine::Asset> Build(const char* text) {
    engine::RegisterAudioAssetTypes();
    const json d = json::parse(text);
    const auto* factory = engine::AssetTypes::Find(d.at("type").get<std::string>());
    EXPECT_NE(factory, nullptr);
    NoResolver resolver;
    return (*factory)(d, resolver);
}

TEST(AudioAssetsTest, ClipsFromLengthOrSamples) {
    auto a = Build(R"({"type": "AudioClip", "name": "Hit", "length": 1.5, "channels": 2})");
    auto* clip = dynamic_cast<engine::AudioClip*>(a.get());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Hit");
    EXPECT_FLOAT_EQ(clip->length(), 1.5f);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    // The count is per channel: 1.5 s * 44100 = 66150, not doubled for the two channels.
    EXPECT_EQ(clip->samples(), 66150);

    // The other direction: 11025 samples / 22050 per second = 0.5 s.
    auto b = Build(R"({"type": "AudioClip", "samples": 11025, "frequency": 22050})");
    EXPECT_FLOAT_EQ(dynamic_cast<engine::AudioClip*>(b.get())->length(), 0.5f);

    auto g = Build(R"({"type": "AudioMixerGroup", "name": "Sfx"})");
    EXPECT_EQ(g->AssetType(), "AudioMixerGroup");
    EXPECT_EQ(g->name(), "Sfx");
}

struct BadClip {
    const char* text;
    const char* fragment;
};

class BadClips : public ::testing::TestWithParam<BadClip> {};

TEST_P(BadClips, ThrowANamedError) {
    try {
        Build(GetParam().text);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().fragment), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, BadClips,
    ::testing::Values(BadClip{R"({"type": "AudioClip"})", "exactly one"},
                      BadClip{R"({"type": "AudioClip", "length": 1, "samples": 5})", "exactly one"},
                      BadClip{R"({"type": "AudioClip", "length": -1})", "length"},
                      BadClip{R"({"type": "AudioClip", "length": "long"})", "length"},
                      BadClip{R"({"type": "AudioClip", "length": 1, "channels": 0})", "channels"},
                      BadClip{R"({"type": "AudioClip", "length": 1, "frequency": 1.5})",
                              "frequency"}),
    [](const auto& info) { return rwtest::CaseName(info.param.text); });

}  // namespace
