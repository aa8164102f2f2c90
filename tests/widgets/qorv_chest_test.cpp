// Chests counting down their opening time in list cells.
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/object.h"
#include "engine/base/world.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/case_name.h"
#include "tests/support/engine_fixture.h"
#include "widgets/qorv_chest.h"
#include "widgets/qorv_chest_ui.h"
#include "widgets/qorv_opening_chests.h"
#include "widgets/qorv_test_opening_chest.h"

namespace {

// Steps a world by hand and checks the chests that QorvOpeningChests copies from assets, the cells
// it fills under content_ and the labels it rewrites as time runs out. SetUp builds the cell
// template in memory; a test then adds an asset, advances game time with Seconds, and reads the
// label or the time left on the chest. One second is four frames of 0.25 s, a delta binary
// floating point holds exactly, so frames add up to whole seconds without drift. The date table at
// the end needs no world.
constexpr const char* kTemplateText = "--:--";

class ChestTest : public rwtest::EngineTest {
protected:
    // The icon and the timer are children of the template and are wired into the QorvChestUI
    // fields, so a copied cell brings its own picture and label. The placeholder text lets a test
    // tell a cell that has not ticked yet from one that has.
    void SetUp() override {
        cell_template_ = engine::Object::CreateTemplate("ChestCell");
        engine::Object* icon = engine::Object::CreateTemplate("Icon");
        engine::Object* label = engine::Object::CreateTemplate("Timer");
        icon->transform().SetParent(&cell_template_->transform());
        label->transform().SetParent(&cell_template_->transform());
        auto* ui = cell_template_->AddComponent<QorvChestUI>();
        ui->icons = icon->AddComponent<engine::Image>();
        ui->timer = label->AddComponent<engine::Text>();
        ui->timer->SetText(kTemplateText);
        content_ = engine::CreateUiObject("Content");
    }

    // The caller owns the asset and AddElement gets a bare pointer to it, so it has to stay alive
    // at least while it is being added.
    std::unique_ptr<QorvChest> MakeChest(float seconds) {
        auto chest = std::make_unique<QorvChest>();
        chest->SetName("Chest");
        chest->timeSecondOpening = seconds;
        return chest;
    }

    // Whole seconds of game time, in quarter-second frames.
    void Seconds(int seconds) { Frames(seconds * 4, 0.25); }

    // Needs a chest whose cell still exists; once an open chest has been used, tests read
    // TimeSecondOpening instead.
    static std::string Label(const QorvChest* chest) {
        return chest->currentUiElement->timer->text();
    }
    size_t Cells() const { return content_->transform().children().size(); }

    engine::Object* cell_template_ = nullptr;
    engine::Object* content_ = nullptr;
};

TEST_F(ChestTest, DefaultChestCountsDownToOpen) {
    QorvOpeningChests chests(&content_->transform(), cell_template_);
    auto asset = std::make_unique<QorvChest>();
    QorvChest* chest = chests.AddElement(asset.get());
    ASSERT_NE(chest, nullptr);
    // Adding a chest does not write its label: the template's text stays until the first tick.
    EXPECT_EQ(Label(chest), kTemplateText);
    Seconds(1);
    EXPECT_EQ(Label(chest), "00:00:09");
    Seconds(8);
    EXPECT_EQ(Label(chest), "00:00:01");
    Seconds(1);
    // 1 + 8 + 1 seconds use up the default ten, and at zero the label reads "Open" rather than
    // "00:00:00".
    EXPECT_EQ(Label(chest), "Open");
    EXPECT_TRUE(chest->IsOutTime());
    // Ticks lower the time of the copy, so the asset still holds its full 10 seconds for the next
    // chest made from it.
    EXPECT_FLOAT_EQ(asset->timeSecondOpening, 10.0f);
}

TEST_F(ChestTest, ExpiredAssetOpensAtTheFirstTickAndCanBeUsed) {
    QorvOpeningChests chests(&content_->transform(), cell_template_);
    auto asset = MakeChest(0.0f);
    QorvChest* chest = chests.AddElement(asset.get());
    Seconds(1);
    EXPECT_EQ(Label(chest), "Open");
    chest->currentUiElement->Click();
    chest->currentUiElement->Click();  // a double tap in one frame
    Frame();
    EXPECT_EQ(Cells(), 0u);
    // Using an open chest takes away its cell but not the chest, which stays in the list and goes
    // on being ticked.
    ASSERT_EQ(chests.Chests().size(), 1u);
    Seconds(2);  // later ticks touch no dead cell
    // One tick before the clicks and two after them take the time from 0 to -3: counting runs on
    // below zero, and the lone 1/60 s frame adds no fraction.
    EXPECT_FLOAT_EQ(chest->TimeSecondOpening(), -3.0f);
}

TEST_F(ChestTest, UsingACountingChestChangesNothing) {
    QorvOpeningChests chests(&content_->transform(), cell_template_);
    auto asset = MakeChest(5.0f);
    QorvChest* chest = chests.AddElement(asset.get());
    // A tap before the time is up must neither remove the cell nor shorten the wait; no full
    // second passes here, so all 5 remain.
    chest->currentUiElement->Click();
    Frame();
    EXPECT_EQ(Cells(), 1u);
    EXPECT_FLOAT_EQ(chest->TimeSecondOpening(), 5.0f);
}

TEST_F(ChestTest, CopiesOfOneAssetCountIndependently) {
    QorvOpeningChests chests(&content_->transform(), cell_template_);
    auto asset = MakeChest(5.0f);
    QorvChest* first = chests.AddElement(asset.get());
    Seconds(2);
    QorvChest* second = chests.AddElement(asset.get());
    Seconds(1);
    // The first copy has had three ticks (5 - 3 = 2) and the second, added two seconds later, has
    // had one (5 - 1 = 4).
    EXPECT_EQ(Label(first), "00:00:02");
    EXPECT_EQ(Label(second), "00:00:04");
    EXPECT_NE(first->currentUiElement.get(), second->currentUiElement.get());
}

TEST_F(ChestTest, TimeScaleZeroStopsCounting) {
    QorvOpeningChests chests(&content_->transform(), cell_template_);
    auto asset = MakeChest(5.0f);
    QorvChest* chest = chests.AddElement(asset.get());
    Seconds(1);
    engine::Time::SetTimeScale(0.0f);
    // At scale zero these twenty frames add no game time, so the chest stays at 4. Restoring the
    // scale resumes from there, without catching up on the frozen seconds.
    Seconds(5);
    EXPECT_FLOAT_EQ(chest->TimeSecondOpening(), 4.0f);
    engine::Time::SetTimeScale(1.0f);
    Seconds(1);
    EXPECT_FLOAT_EQ(chest->TimeSecondOpening(), 3.0f);
}

TEST_F(ChestTest, RemovedChestIsNoLongerTimed) {
    QorvOpeningChests chests(&content_->transform(), cell_template_);
    auto asset = MakeChest(5.0f);
    QorvChest* chest = chests.AddElement(asset.get());
    chests.RemoveElement(chest);
    Seconds(2);
    EXPECT_FLOAT_EQ(chest->TimeSecondOpening(), 5.0f);
    EXPECT_TRUE(chests.Chests().empty());
}

TEST_F(ChestTest, TickingEndsWithItsOwner) {
    auto chests = std::make_unique<QorvOpeningChests>(&content_->transform(), cell_template_);
    EXPECT_TRUE(chests->HasInstance());
    auto asset = MakeChest(5.0f);
    // The cell hangs under content_, so it outlives the list object and its label can still be
    // read after the reset. It must stay at 5 - 1 = 4.
    QorvChestUI* cell = chests->AddElement(asset.get())->currentUiElement.get();
    Seconds(1);
    chests.reset();
    Seconds(3);  // the task must not reach the freed list
    EXPECT_EQ(cell->timer->text(), "00:00:04");
}

TEST_F(ChestTest, BadInputIsRefusedWithOneError) {
    QorvOpeningChests no_template(&content_->transform(), nullptr);
    auto asset = MakeChest(5.0f);
    EXPECT_EQ(no_template.AddElement(asset.get()), nullptr);
    EXPECT_EQ(log().ErrorCount(), 1u);
    // A template without QorvChestUI is refused too, and the zero cell count at the end shows that
    // no half-made cell is left behind.
    engine::Object* bare = engine::Object::CreateTemplate("Bare");
    QorvOpeningChests bare_template(&content_->transform(), bare);
    EXPECT_EQ(bare_template.AddElement(asset.get()), nullptr);
    QorvOpeningChests chests(&content_->transform(), cell_template_);
    EXPECT_EQ(chests.AddElement(nullptr), nullptr);
    // The count is cumulative: one error each for the null template, the bare template and the
    // null asset.
    EXPECT_EQ(log().ErrorCount(), 3u);
    EXPECT_EQ(Cells(), 0u);
}

TEST_F(ChestTest, TestComponentAddsAChestOnA) {
    auto asset = MakeChest(3.0f);
    engine::Object* host = engine::Object::Create("ChestTest");
    auto* test = host->AddComponent<QorvTestOpeningChest>();
    test->chests = {asset.get()};
    test->content = content_;
    test->prefab = cell_template_;
    // chestTest exists after this frame, so the fields above have to be filled in before it.
    Frame();
    ASSERT_TRUE(test->chestTest);
    engine::Input::InjectKeyTap(engine::KeyCode::A);
    Frame();
    EXPECT_EQ(Cells(), 1u);
    // The tap lasts for one frame; a further frame must not add a second chest.
    Frame();
    EXPECT_EQ(Cells(), 1u);
}

TEST_F(ChestTest, TestComponentIgnoresAWithAnEmptyList) {
    engine::Object* host = engine::Object::Create("ChestTest");
    auto* test = host->AddComponent<QorvTestOpeningChest>();
    test->content = content_;
    test->prefab = cell_template_;
    Frame();
    engine::Input::InjectKeyTap(engine::KeyCode::A);
    Frame();
    EXPECT_EQ(Cells(), 0u);
    EXPECT_EQ(log().ErrorCount(), 0u);
}

struct DateCase {
    float seconds;
    const char* text;
};

class DateTypeTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateTypeTest, WritesTheSpanRoundedToTheMillisecond) {
    EXPECT_EQ(QorvChest::DateType(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DateTypeTest,
    ::testing::Values(DateCase{10.0f, "00:00:10"}, DateCase{90061.0f, "1.01:01:01"},
                      DateCase{9.5f, "00:00:09.5000000"}, DateCase{0.0004f, "00:00:00"},
                      DateCase{0.0005f, "00:00:00.0010000"}, DateCase{-5.0f, "-00:00:05"},
                      DateCase{std::numeric_limits<float>::quiet_NaN(), "00:00:00"},
                      DateCase{1e30f, "10675199.02:48:05.4770000"},
                      DateCase{-1e30f, "-10675199.02:48:05.4770000"}),
    [](const auto& info) { return rwtest::CaseName("seconds", info.param.seconds); });

}  // namespace
