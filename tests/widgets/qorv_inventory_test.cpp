// The weapon inventory: capacity, rarity order, card display and the shared tools panel.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/object.h"
#include "engine/base/world.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/case_name.h"
#include "tests/support/engine_fixture.h"
#include "widgets/qorv_inventory.h"
#include "widgets/qorv_item_weapon.h"
#include "widgets/qorv_test_inventory.h"
#include "widgets/qorv_ui_item_weapons.h"

namespace {

// Checks that QorvInventory copies weapon assets, keeps them sorted by rarity under a capacity,
// and shows each copy on a card under content_. SetUp builds the card template, Weapon makes
// assets that the fixture owns, and Inventory joins the two; tests then compare myItems with the
// cells and read the cards through CardOf. The derived fixtures add tables, a tools panel moved by
// taps, and the QorvTestInventory component driven by frames and key taps. The selected card is
// shared by all inventories, which is why the panel tests look at it through a static call.
class InventoryTest : public rwtest::EngineTest {
protected:
    // card_template_ has to exist first, because Child attaches to it. The tools panel starts
    // hidden, so finding it active later proves that a tap showed it.
    void SetUp() override {
        card_template_ = engine::Object::CreateTemplate("Card");
        auto* card = card_template_->AddComponent<QorvUiItemWeapons>();
        card->icons = Child("Icon")->AddComponent<engine::Image>();
        card->cpValue = Child("Cp")->AddComponent<engine::Text>();
        card->levelValue = Child("Level")->AddComponent<engine::Text>();
        card->rareImageBack = Child("Back")->AddComponent<engine::Image>();
        card->rareImageLevel = Child("Badge")->AddComponent<engine::Image>();
        card->buttonUpgradeInfo = Child("Upgrade");
        for (int i = 0; i < 4; ++i)
            card->stars.push_back(Child("Star" + std::to_string(i)));
        content_ = engine::CreateUiObject("Grid");
        tools_ = engine::CreateUiObject("Tools");
        tools_->SetActive(false);
    }

    // Parts are made as templates like the card itself, so a copied card has to turn its children
    // into live objects as well; the rarity test checks this on the stars.
    engine::Object* Child(const std::string& name) {
        engine::Object* child = engine::Object::CreateTemplate(name);
        child->transform().SetParent(&card_template_->transform());
        return child;
    }

    // The pointer returned stays valid while assets_ grows, since the vector moves the unique_ptrs
    // and not the weapons. Damage comes before Accuracy, an order the missing-statistic test
    // relies on. The defaults give a power of 100 * 45 / 60 = 75.
    QorvItemWeapon* Weapon(Rare rare, float damage = 100.0f, float accuracy = 45.0f) {
        auto weapon = std::make_unique<QorvItemWeapon>();
        weapon->SetName("Weapon" + std::to_string(assets_.size()));
        weapon->rare = rare;
        weapon->weaponsStates = {{TypeStateWeapons::Damage, damage, nullptr, "", ""},
                                 {TypeStateWeapons::Accuracy, accuracy, nullptr, "", ""}};
        assets_.push_back(std::move(weapon));
        return assets_.back().get();
    }

    // Without tools the inventory has no panel to show or move. The result is a unique_ptr so that
    // a test can end the inventory while its cards are still there.
    std::unique_ptr<QorvInventory> Inventory(int count, engine::Object* tools = nullptr) {
        return std::make_unique<QorvInventory>(&content_->transform(), card_template_, count,
                                               tools);
    }

    // The cast is unchecked; it holds because the items in these inventories are copies of assets
    // from Weapon.
    static QorvUiItemWeapons* CardOf(const std::unique_ptr<QorvItem>& item) {
        return static_cast<QorvItemWeapon*>(item.get())->currentUiWeapon.get();
    }
    size_t Cells() const { return content_->transform().children().size(); }

    engine::Object* card_template_ = nullptr;
    engine::Object* content_ = nullptr;
    engine::Object* tools_ = nullptr;
    // Owns the assets until the fixture goes, so they outlive the inventories that tests keep as
    // locals.
    std::vector<std::unique_ptr<QorvItemWeapon>> assets_;
};

TEST_F(InventoryTest, FullInventoryRefusesListsWholeAndSinglesOnceFull) {
    auto inventory = Inventory(30);
    for (int i = 0; i < 29; ++i)
        ASSERT_TRUE(inventory->AddItems(Weapon(Rare::Common)));
    // 29 + 2 would pass 30, so the list is refused whole: not even the one weapon that would fit
    // goes in, and the cell count stays at 29.
    EXPECT_FALSE(inventory->AddItems({Weapon(Rare::Rare), Weapon(Rare::Rare)}));
    EXPECT_EQ(Cells(), 29u);
    EXPECT_TRUE(inventory->AddItems(Weapon(Rare::Epic)));
    EXPECT_FALSE(inventory->AddItems(Weapon(Rare::Epic)));
    EXPECT_EQ(inventory->GetSizeInventory(), 30);
    EXPECT_EQ(Cells(), 30u);
    // An empty list succeeds even in a full inventory. The vector type is spelt out because a bare
    // {} could also initialise a null item pointer.
    EXPECT_TRUE(inventory->AddItems(std::vector<const QorvItem*>{}));
}

// The levels 1 and 2 act as tags for two weapons of equal rarity. They go in around a Legendary
// one, which must move to the front while the two keep their order.
TEST_F(InventoryTest, CellsFollowRarityRarestFirstAndStable) {
    auto inventory = Inventory(30);
    QorvItemWeapon* common_a = Weapon(Rare::Common);
    common_a->level = 1;
    QorvItemWeapon* common_b = Weapon(Rare::Common);
    common_b->level = 2;
    ASSERT_TRUE(inventory->AddItems({common_a, Weapon(Rare::Legendary), common_b}));
    ASSERT_EQ(inventory->myItems.size(), 3u);
    EXPECT_EQ(inventory->myItems[0]->rare, Rare::Legendary);
    EXPECT_EQ(static_cast<QorvItemWeapon*>(inventory->myItems[1].get())->level, 1);
    EXPECT_EQ(static_cast<QorvItemWeapon*>(inventory->myItems[2].get())->level, 2);
    // The cells must stand in the same order as myItems, so each child is compared by address with
    // the transform of the card of that item.
    const auto& cells = content_->transform().children();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(cells[i], &CardOf(inventory->myItems[i])->transform()) << i;
}

TEST_F(InventoryTest, HoldsIndependentCopiesOfTheAssets) {
    auto inventory = Inventory(30);
    QorvItemWeapon* asset = Weapon(Rare::Rare);
    ASSERT_TRUE(inventory->AddItems(asset));
    // Adding the same asset again is no duplicate: it yields a second copy with its own address.
    ASSERT_TRUE(inventory->AddItems(asset));
    EXPECT_NE(inventory->myItems[0].get(), asset);
    EXPECT_NE(inventory->myItems[0].get(), inventory->myItems[1].get());
    // The link to a card is set on the copy, so the asset stays free of any one inventory.
    EXPECT_EQ(asset->CurrentUi.get(), nullptr);
    EXPECT_EQ(inventory->myItems[0]->CurrentInventory, inventory.get());
}

struct CpCase {
    float damage;
    float accuracy;
    int cp;
};

class CombatPowerTest : public InventoryTest, public ::testing::WithParamInterface<CpCase> {};

// The quotient is cut towards zero: 100 * 59 / 60 is 98.33 and gives 98, and -100 gives -98, not
// -99. A result too large for an int stops at 2147483647 instead of overflowing. Both Cp() on the
// asset and the text on the card are checked.
TEST_P(CombatPowerTest, CardShowsDamageTimesAccuracyOverSixtyCut) {
    auto inventory = Inventory(30);
    QorvItemWeapon* weapon = Weapon(Rare::Common, GetParam().damage, GetParam().accuracy);
    EXPECT_EQ(weapon->Cp(), GetParam().cp);
    ASSERT_TRUE(inventory->AddItems(weapon));
    EXPECT_EQ(CardOf(inventory->myItems[0])->cpValue->text(), std::to_string(GetParam().cp));
}

INSTANTIATE_TEST_SUITE_P(Table, CombatPowerTest,
                         ::testing::Values(CpCase{100, 45, 75}, CpCase{100, 59, 98},
                                           CpCase{0, 45, 0}, CpCase{-100, 59, -98},
                                           CpCase{1e30f, 60, 2147483647}),
                         [](const auto& info) {
                             // A minus sign is spelt out, so -100 with 59 becomes
                             // "damage_minus100_accuracy_59" and stays distinct from the positive
                             // case.
                             return rwtest::CaseName("damage", info.param.damage, "accuracy",
                                                     info.param.accuracy);
                         });

TEST_F(InventoryTest, MissingStatisticGivesZeroPowerAndOneError) {
    auto inventory = Inventory(30);
    QorvItemWeapon* weapon = Weapon(Rare::Common);
    // Accuracy is the last entry that Weapon writes, so this removes it and leaves Damage.
    weapon->weaponsStates.pop_back();  // no Accuracy
    ASSERT_TRUE(inventory->AddItems(weapon));
    EXPECT_EQ(CardOf(inventory->myItems[0])->cpValue->text(), "0");
    EXPECT_EQ(log().ErrorCount(), 1u);
    // A missing statistic is logged but is no reason to refuse the item: it still gets its cell,
    // with a power of 0.
    EXPECT_EQ(Cells(), 1u);
}

struct RarityCase {
    Rare rare;
    int stars;
    engine::Color color;
};

class CardRarityTest : public InventoryTest, public ::testing::WithParamInterface<RarityCase> {};

// Stars are filled from the left: Epic has three, so indexes 0 to 2 are active and 3 is not.
// Inactive stars must be live objects too, not templates. The level is left unset here, so "lvl 1"
// also pins the default level of a weapon.
TEST_P(CardRarityTest, StarsAndColoursFollowTheRarity) {
    auto inventory = Inventory(30);
    ASSERT_TRUE(inventory->AddItems(Weapon(GetParam().rare)));
    QorvUiItemWeapons* card = CardOf(inventory->myItems[0]);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(card->stars[i]->isTemplate()) << i;
        EXPECT_EQ(card->stars[i]->activeSelf(), i < GetParam().stars) << i;
    }
    EXPECT_EQ(card->rareImageBack->color(), GetParam().color);
    EXPECT_EQ(card->rareImageLevel->color(), GetParam().color);
    EXPECT_EQ(card->levelValue->text(), "lvl 1");
}

INSTANTIATE_TEST_SUITE_P(
    Table, CardRarityTest,
    ::testing::Values(RarityCase{Rare::Common, 1, {0.49f, 0.54f, 0.57f, 1}},
                      RarityCase{Rare::Rare, 2, {0.10f, 0.24f, 0.53f, 1}},
                      RarityCase{Rare::Epic, 3, {0.35f, 0.07f, 0.55f, 1}},
                      RarityCase{Rare::Legendary, 4, {0.57f, 0.19f, 0.51f, 1}}),
    [](const auto& info) { return rwtest::CaseName(info.param.stars, "stars"); });

TEST_F(InventoryTest, RarityOutsideTheEnumThrowsAndLeavesNoCell) {
    EXPECT_THROW(QorvItemUI::GetColorRare(static_cast<Rare>(4)), std::out_of_range);
    try {
        QorvItemUI::GetColorRare(static_cast<Rare>(-1));
    } catch (const std::out_of_range& e) {
        // The message is exactly the name of the argument.
        EXPECT_STREQ(e.what(), "rare");
    }
    auto inventory = Inventory(30);
    // The exception passes through AddItems and must leave nothing behind. No frame runs before
    // the checks, so a cell already created has to be gone at once, not at the end of a frame.
    EXPECT_THROW(inventory->AddItems(Weapon(static_cast<Rare>(9))), std::out_of_range);
    EXPECT_EQ(Cells(), 0u);
    EXPECT_EQ(inventory->GetSizeInventory(), 0);
}

TEST_F(InventoryTest, BadTemplatesAndMissingItemsAreRefused) {
    auto inventory = Inventory(30);
    EXPECT_FALSE(inventory->AddItems(static_cast<const QorvItem*>(nullptr)));
    // One null entry refuses the whole list, including the valid weapon before it.
    EXPECT_FALSE(inventory->AddItems({Weapon(Rare::Common), nullptr}));
    // This template has no QorvUiItemWeapons, so no card can be made from it. It is the third
    // refusal, and each one logs a single error.
    QorvInventory no_cells(&content_->transform(), engine::Object::CreateTemplate("Bare"), 30);
    EXPECT_FALSE(no_cells.AddItems(Weapon(Rare::Common)));
    EXPECT_EQ(log().ErrorCount(), 3u);
    EXPECT_EQ(Cells(), 0u);
}

TEST_F(InventoryTest, UpgradeButtonShowsExactlyWhenAsked) {
    auto inventory = Inventory(30);
    ASSERT_TRUE(inventory->AddItems(Weapon(Rare::Common)));
    QorvUiItemWeapons* card = CardOf(inventory->myItems[0]);
    // Hiding comes first, so that the later check for a visible button cannot pass on the initial
    // state.
    card->SetStateButtonUpgradeInfo(false);
    EXPECT_FALSE(card->buttonUpgradeInfo->activeSelf());
    card->SetStateButtonUpgradeInfo(true);
    EXPECT_TRUE(card->buttonUpgradeInfo->activeSelf());
}

class ToolsPanelTest : public InventoryTest {
protected:
    // Takes the last item as the new one. That holds because all cards here are Common and the
    // order is stable, so a new one lands at the end; a rarer weapon would move forward and back()
    // would name another card. EXPECT is used because ASSERT cannot be used in a function that
    // returns a value.
    QorvUiItemWeapons* AddCardAt(QorvInventory& inventory, glm::vec3 at) {
        EXPECT_TRUE(inventory.AddItems(Weapon(Rare::Common)));
        QorvUiItemWeapons* card = CardOf(inventory.myItems.back());
        card->transform().SetLocalPosition(at);
        return card;
    }
    static glm::vec2 PanelAt(engine::Object* tools) {
        return engine::RectTransform::Of(*tools)->anchoredPosition();
    }
};

TEST_F(ToolsPanelTest, PanelFollowsTheTappedCard) {
    auto inventory = Inventory(30, tools_);
    QorvUiItemWeapons* first = AddCardAt(*inventory, {10, 20, 0});
    QorvUiItemWeapons* second = AddCardAt(*inventory, {30, 40, 0});
    first->Click();
    EXPECT_TRUE(tools_->activeSelf());
    EXPECT_EQ(PanelAt(tools_), glm::vec2(10, 20));
    second->Click();
    EXPECT_TRUE(tools_->activeSelf());
    EXPECT_EQ(PanelAt(tools_), glm::vec2(30, 40));
    EXPECT_EQ(QorvUiItemWeapons::SelectedItems(), second);
    // A second tap on the selected card does not toggle the panel: it stays open at the same
    // place.
    second->Click();
    EXPECT_TRUE(tools_->activeSelf());
    EXPECT_EQ(PanelAt(tools_), glm::vec2(30, 40));
}

// Each inventory has its own panel but the selection is shared, so tapping b must also hide the
// panel of the inventory that a belongs to. Otherwise both panels would be open together.
TEST_F(ToolsPanelTest, TappingIntoAnotherInventoryHidesThePreviousPanel) {
    engine::Object* other_tools = engine::CreateUiObject("OtherTools");
    auto first = Inventory(30, tools_);
    auto second = Inventory(30, other_tools);
    QorvUiItemWeapons* a = AddCardAt(*first, {1, 2, 0});
    QorvUiItemWeapons* b = AddCardAt(*second, {3, 4, 0});
    a->Click();
    b->Click();
    EXPECT_FALSE(tools_->activeSelf());
    EXPECT_TRUE(other_tools->activeSelf());
    EXPECT_EQ(PanelAt(other_tools), glm::vec2(3, 4));
}

TEST_F(ToolsPanelTest, DestroyedSelectionAndGoneInventoryAreSafe) {
    auto inventory = Inventory(30, tools_);
    QorvUiItemWeapons* a = AddCardAt(*inventory, {1, 2, 0});
    QorvUiItemWeapons* b = AddCardAt(*inventory, {3, 4, 0});
    a->Click();
    engine::DestroyImmediate(&a->gameObject());
    // The selection must not keep pointing at a destroyed card: right after DestroyImmediate it
    // reads as null.
    EXPECT_EQ(QorvUiItemWeapons::SelectedItems(), nullptr);
    // The cards hang under content_, so b is still there after its inventory has gone and can be
    // tapped. The tap still selects it, and its link to the inventory reads as null.
    inventory.reset();
    b->Click();  // its inventory is gone: nothing to move
    EXPECT_EQ(QorvUiItemWeapons::SelectedItems(), b);
    EXPECT_EQ(b->CurrentInventory, nullptr);
}

// tools_ is not handed to this inventory, so it has to stay hidden while the tap still selects the
// card.
TEST_F(ToolsPanelTest, WithoutAToolsPanelTapsOnlySelect) {
    auto inventory = Inventory(30);
    QorvUiItemWeapons* a = AddCardAt(*inventory, {1, 2, 0});
    a->Click();
    EXPECT_EQ(QorvUiItemWeapons::SelectedItems(), a);
    EXPECT_FALSE(tools_->activeSelf());
}

struct TextCase {
    float value;
    const char* prefix;
    const char* suffix;
    const char* text;
};

class StatisticTextTest : public ::testing::TestWithParam<TextCase> {};

// Negative zero compares equal to zero, so it gives the dash too, and the dash drops both prefix
// and suffix. Other values get one decimal, rounded half away from zero: 2.25 with "+" and "%"
// gives "+2.3%".
TEST_P(StatisticTextTest, ShowsDashForZeroElseOneDecimal) {
    QorvWeaponsState state{TypeStateWeapons::Range, GetParam().value, nullptr, GetParam().prefix,
                           GetParam().suffix};
    EXPECT_EQ(state.GetTextData(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, StatisticTextTest,
                         ::testing::Values(TextCase{0.0f, "+", "%", "-"},
                                           TextCase{-0.0f, "+", "%", "-"},
                                           TextCase{2.25f, "+", "%", "+2.3%"},
                                           TextCase{0.35f, "", "", "0.4"},
                                           TextCase{12.0f, "", " m", "12.0 m"}),
                         [](const auto& info) {
                             // The sign keeps the two zero cases apart: they become "value_0" and
                             // "value_minus0", while the "%" leaves no trace in the name.
                             return rwtest::CaseName("value", info.param.value, info.param.suffix);
                         });

class TestInventoryTest : public InventoryTest {
protected:
    // Fills in the component before any frame has run, because its start reads these fields in the
    // first Frame(). Both tab bars get two pages of their own, so a test can see whether switching
    // one bar disturbs the other.
    QorvTestInventory* Place(std::vector<engine::Ref<QorvItem>> items) {
        engine::Object* host = engine::Object::Create("InventoryTest");
        auto* test = host->AddComponent<QorvTestInventory>();
        test->content = content_;
        test->prefab = card_template_;
        test->testItems = std::move(items);
        panel_template_ = engine::Object::CreateTemplate("Panel");
        test->panelTools = panel_template_;
        test->toolsContent = engine::CreateUiObject("ToolsRoot");
        for (auto* bar : {&test->inventoryTabs, &test->inventoryLoadoutTabs})
            for (int i = 0; i < 2; ++i)
                bar->tabs.push_back({nullptr, engine::Object::Create("Page" + std::to_string(i))});
        return test;
    }
    engine::Object* panel_template_ = nullptr;
};

TEST_F(TestInventoryTest, StartBuildsAHiddenPanelAndOpensFirstTabs) {
    QorvTestInventory* test = Place({Weapon(Rare::Epic)});
    Frame();
    ASSERT_TRUE(test->inventoryWeapons);
    EXPECT_EQ(test->inventoryWeapons->countGrid, 30);
    ASSERT_NE(test->spawnPanelTools.get(), nullptr);
    // The panel is a copy of the template, placed under toolsContent and hidden until a card is
    // tapped.
    EXPECT_FALSE(test->spawnPanelTools->activeSelf());
    EXPECT_EQ(test->spawnPanelTools->transform().parent(), test->toolsContent.get());
    for (auto* bar : {&test->inventoryTabs, &test->inventoryLoadoutTabs}) {
        EXPECT_TRUE(bar->tabs[0].activationObject->gameObject().activeSelf());
        EXPECT_FALSE(bar->tabs[1].activationObject->gameObject().activeSelf());
    }
    // Switching the loadout bar to its second page must leave the other bar on its first.
    test->OpenLoadoutTabs(1);
    EXPECT_TRUE(test->inventoryLoadoutTabs.tabs[1].activationObject->gameObject().activeSelf());
    EXPECT_TRUE(test->inventoryTabs.tabs[0].activationObject->gameObject().activeSelf());
}

// The second frame after the tap must not add another item. Tapping the card then shows the
// spawned panel, which proves that the component handed it to the inventory.
TEST_F(TestInventoryTest, KeySAddsOneItemEachPress) {
    QorvTestInventory* test = Place({Weapon(Rare::Epic)});
    Frame();
    engine::Input::InjectKeyTap(engine::KeyCode::S);
    Frame();
    Frame();
    EXPECT_EQ(test->inventoryWeapons->GetSizeInventory(), 1);
    test->inventoryWeapons->myItems[0]->CurrentUi->Click();
    EXPECT_TRUE(test->spawnPanelTools->activeSelf());
}

// With nothing to pick from, the key press is ignored without an error.
TEST_F(TestInventoryTest, KeySWithNoTestItemsAddsNothing) {
    QorvTestInventory* test = Place({});
    Frame();
    engine::Input::InjectKeyTap(engine::KeyCode::S);
    Frame();
    EXPECT_EQ(test->inventoryWeapons->GetSizeInventory(), 0);
    EXPECT_EQ(log().ErrorCount(), 0u);
}

}  // namespace
