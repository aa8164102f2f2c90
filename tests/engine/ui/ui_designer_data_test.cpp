/*
 * Checks that UI components can be built from designer JSON. ObjectTreeBuilder first builds the
 * object tree and then reads the fields into it, after which the tests inspect either the result
 * or an instantiated copy. Bad field values must not stop the rest from loading. The last test
 * covers what else RegisterUiTypes provides: operations that can be bound by name, and the factory
 * for font assets.
 */
#include <gtest/gtest.h>

#include "engine/base/asset.h"
#include "engine/data/object_tree.h"
#include "engine/events/bindable_ops.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font_asset.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_types.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

class UiDesignerDataTest : public rwtest::UiTest {
protected:
    // The base set-up runs first so that the world is booted before the UI types are registered;
    // the tests then name those types in their JSON.
    void SetUp() override {
        UiTest::SetUp();
        engine::RegisterUiTypes();
    }
};

TEST_F(UiDesignerDataTest, TemplateFieldsLoadAndInstancesKeepTheirOwnReferences) {
    // Alpha 2 and fillAmount 1.7 lie out of range on purpose, to show that loaded values are
    // clamped as the setters clamp them. The Toggle's group field holds the id given to the
    // ToggleGroup, and Image appears under its longer type name here and its short one in the next
    // test.
    const auto node = nlohmann::json::parse(R"js({
      "name": "Window",
      "components": [
        {"type": "RectTransform",
         "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "CanvasGroup", "fields": {"alpha": 2, "blocksRaycasts": false}}],
      "children": [
        {"name": "Fill", "components": [
          {"type": "RectTransform",
           "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                      "sizeDelta": [50, 50], "anchoredPosition": [10, 20]}},
          {"type": "Engine.UI.Image", "fields": {"fillAmount": 1.7, "color": "#FF0000",
                                                  "type": "Filled"}}]},
        {"name": "Tabs", "components": [
          {"type": "ToggleGroup", "id": 5, "fields": {"allowSwitchOff": true}}]},
        {"name": "T1", "components": [
          {"type": "Toggle", "fields": {"isOn": false, "group": 5}}]}
      ]})js");
    engine::ObjectTreeBuilder builder("window.json", true);
    engine::Object* root = builder.Build(node, nullptr);
    ASSERT_NE(root, nullptr);
    // Fields are read in a second pass, once the components exist, so a reference by id has
    // something to point to.
    builder.ReadFields();
    EXPECT_EQ(builder.errorCount(), 0);

    auto* canvas = MakeCanvas("Canvas");
    engine::Object* copy = engine::Instantiate(*root, &canvas->transform());
    ASSERT_NE(copy, nullptr);
    // The anchors span the whole parent and the size delta is zero, so the copy takes on the
    // canvas's full size.
    EXPECT_EQ(engine::RectTransform::Of(*copy)->worldRect(), engine::Rect(0, 0, 1080, 1920));
    EXPECT_EQ(copy->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    EXPECT_FALSE(copy->GetComponent<engine::CanvasGroup>()->blocksRaycasts());

    engine::Object& fill = copy->transform().Find("Fill")->gameObject();
    EXPECT_EQ(engine::RectTransform::Of(fill)->worldRect(), engine::Rect(10, 20, 50, 50));
    auto* image = fill.GetComponent<engine::Image>();
    EXPECT_EQ(image->fillAmount(), 1.0f);
    EXPECT_EQ(image->type(), engine::ImageType::Filled);
    EXPECT_EQ(image->color(), engine::Color::Red());

    auto* toggle = copy->transform().Find("T1")->gameObject().GetComponent<engine::Toggle>();
    auto* group = copy->transform().Find("Tabs")->gameObject().GetComponent<engine::ToggleGroup>();
    EXPECT_FALSE(toggle->isOn());
    // The reference must lead to the group inside the copy, not the one in the template, and that
    // group must list only the copy's own toggle.
    EXPECT_EQ(toggle->group(), group);
    EXPECT_TRUE(group->allowSwitchOff());
    EXPECT_EQ(group->toggles().size(), 1u);
}

TEST_F(UiDesignerDataTest, BadFieldValuesAreReportedAndTheRestLoads) {
    const auto node = nlohmann::json::parse(R"js({
      "name": "Bad", "components": [
        {"type": "Canvas", "fields": {"scaleFactor": -2, "sortingOrder": "high"}},
        {"type": "Image", "fields": {"fillAmount": 0.5, "sprite": 3}}]})js");
    engine::ObjectTreeBuilder builder("bad.json", true);
    engine::Object* root = builder.Build(node, nullptr);
    ASSERT_NE(root, nullptr);
    builder.ReadFields();
    // The negative scale factor is not in this count: it has a valid type, so it reaches the
    // canvas, which logs an error and keeps its scale of 1.
    EXPECT_EQ(builder.errorCount(), 2);  // sortingOrder and sprite
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "scale factor must be positive"));
    EXPECT_EQ(root->GetComponent<engine::Canvas>()->scaleFactor(), 1.0f);
    EXPECT_EQ(root->GetComponent<engine::Image>()->fillAmount(), 0.5f);
}

TEST_F(UiDesignerDataTest, BindableOperationsAndTheFontAssetTypeAreRegistered) {
    auto* o = engine::CreateUiObject("Controls");
    auto* toggle = o->AddComponent<engine::Toggle>();
    auto* button = o->AddComponent<engine::Button>();
    EXPECT_NE(engine::BindableOps::Find(*toggle, "SetIsOn"), nullptr);
    EXPECT_NE(engine::BindableOps::Find(*button, "Click"), nullptr);
    // A designer listener on the button flips the toggle.
    EXPECT_TRUE(button->onClick.AddDesignerListener({toggle, "Click"}));
    button->Click();
    // A new toggle starts on, so the one click passed along by the button leaves it off.
    EXPECT_FALSE(toggle->isOn());

    const engine::AssetFactory* fonts = engine::AssetTypes::Find("FontAsset");
    ASSERT_NE(fonts, nullptr);
    // The factory needs a resolver for references to other assets; the JSON below has none, so
    // resolving to null is enough.
    struct NoResolver : engine::AssetResolver {
        engine::Asset* Resolve(std::string_view, std::string_view) override { return nullptr; }
        std::string_view CurrentFile() const override { return "fonts.json"; }
    } resolver;
    auto font = (*fonts)(nlohmann::json::parse(R"js({"type": "FontAsset", "family": "Roboto",
                                                    "lineHeight": 1.5})js"),
                         resolver);
    ASSERT_TRUE(font);
    EXPECT_EQ(static_cast<engine::FontAsset*>(font.get())->family(), "Roboto");
    // A bad font value throws, unlike a bad component field, which is counted while loading goes
    // on.
    EXPECT_THROW((*fonts)(nlohmann::json::parse(R"js({"lineHeight": -1})js"), resolver),
                 std::runtime_error);
}

}  // namespace
