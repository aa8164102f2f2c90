#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/helpers/qorv_destroy_on_start.h"
#include "core/helpers/qorv_disable_on_start.h"
#include "core/helpers/qorv_fps.h"
#include "core/helpers/qorv_sprites_util.h"
#include "core/helpers/qorv_utility_registration.h"
#include "engine/data/component_types.h"
#include "engine/data/content.h"
#include "engine/data/field_context.h"
#include "engine/render/render_assets.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace Qorv::QorvCore;
using Scripts::QorvUtilities::QorvSpritesUtil;

using UtilityRegistrationTest = rwtest::EngineTest;

TEST_F(UtilityRegistrationTest, DesignerComponentsAreFoundByFullAndShortName) {
    RegisterCoreUtilityTypes();
    RegisterCoreUtilityTypes();  // again: the same entries
    const struct {
        const char* full;
        const char* short_name;
    } names[] = {
        {"Qorv.QorvCore.Scripts.QorvUtilities.QorvDestroyOnStart", "QorvDestroyOnStart"},
        {"Qorv.QorvCore.Scripts.QorvUtilities.QorvDisableOnStart", "QorvDisableOnStart"},
        {"Qorv.QorvCore.QorvFps", "QorvFps"},
    };
    for (const auto& n : names) {
        auto full = engine::ComponentTypes::Find(n.full);
        ASSERT_NE(full, nullptr) << n.full;
        EXPECT_EQ(engine::ComponentTypes::Find(n.short_name), full) << n.short_name;
    }
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(UtilityRegistrationTest, FpsRefreshIsADesignerField) {
    RegisterCoreUtilityTypes();
    auto entry = engine::ComponentTypes::Find("QorvFps");
    ASSERT_NE(entry, nullptr);
    auto component = entry->create();
    engine::FieldReader reader("templates/FpsConsole.json", "object 'FpsConsole'");
    entry->read_fields(*component, engine::DataJson::parse(R"({"refresh": 0.5})"), reader);
    EXPECT_EQ(reader.errorCount(), 0);
    EXPECT_EQ(static_cast<QorvFps&>(*component).refresh, 0.5f);
}

TEST_F(UtilityRegistrationTest, SpriteWithColorReadsASpriteAssetAndAColour) {
    engine::RegisterRenderAssetTypes();
    const std::string saved_root = engine::Content::Root();
    const rwtest::TempFolder folder("rw-sprite-with-color");
    const std::filesystem::path& root = folder.path();
    std::filesystem::create_directories(root / "assets");
    std::ofstream(root / "assets" / "Dot.json")
        << R"({"type": "Texture2D", "width": 1, "height": 1})";
    std::ofstream(root / "assets" / "DotSprite.json") << R"({"type": "Sprite", "texture": "Dot"})";
    engine::Content::SetRoot(root.string());

    QorvSpritesUtil::SpriteWithColor record;
    engine::FieldReader reader("assets/Badges.json", "badge");
    engine::ReadFields(engine::DataJson::parse(R"({"sprite": "DotSprite", "color": "#FF000080"})"),
                       record, reader);
    EXPECT_EQ(reader.errorCount(), 0);
    ASSERT_TRUE(record.sprite);
    EXPECT_EQ(record.sprite->name(), "DotSprite");
    EXPECT_TRUE(engine::ApproximatelyEqual(record.color, engine::Color(1, 0, 0, 128 / 255.0f)));

    engine::Content::SetRoot(saved_root);
}

}  // namespace
