// The widget kit's designer types, as designer data reaches them.
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/base/asset.h"
#include "engine/base/object.h"
#include "engine/data/component_types.h"
#include "engine/events/bindable_ops.h"
#include "tests/support/engine_fixture.h"
#include "widgets/qorv_chest.h"
#include "widgets/qorv_chest_ui.h"
#include "widgets/qorv_item_weapon.h"
#include "widgets/qorv_ui_item_weapons.h"
#include "widgets/qorv_widget_kit_registration.h"

namespace {

// Resolves every asset reference to null, so descriptions can be built without any other assets
// being loaded.
class NoAssets : public engine::AssetResolver {
public:
    engine::Asset* Resolve(std::string_view, std::string_view) override { return nullptr; }
    std::string_view CurrentFile() const override { return "test.json"; }
};

class WidgetKitRegistrationTest : public rwtest::EngineTest {
protected:
    // GoogleTest calls this before each test, so registration has to tolerate being repeated
    // within one process.
    void SetUp() override { RegisterWidgetKitTypes(); }

    // Takes the same route as designer data: the type name selects a factory, which then reads the
    // remaining fields. An unknown type records a failure and yields null. EXPECT is used because
    // ASSERT needs a function returning void.
    std::unique_ptr<engine::Asset> Build(const nlohmann::json& description) {
        const engine::AssetFactory* factory =
            engine::AssetTypes::Find(description["type"].get<std::string>());
        EXPECT_NE(factory, nullptr);
        NoAssets resolver;
        return factory ? (*factory)(description, resolver) : nullptr;
    }
};

TEST_F(WidgetKitRegistrationTest, ComponentsAreFoundByTheirNames) {
    for (const char* name : {"QorvUiItemWeapons", "QorvTestInventory", "QorvChestUI",
                             "QorvTestOpeningChest", "QorvObjectTImer"})
        EXPECT_NE(engine::ComponentTypes::Find(name), nullptr) << name;
}

TEST_F(WidgetKitRegistrationTest, DesignersCanBindTheTaps) {
    // The lookup takes a component instance, so real components are attached to an object first.
    engine::Object* object = engine::Object::Create("Cells");
    auto* card = object->AddComponent<QorvUiItemWeapons>();
    auto* chest_cell = object->AddComponent<QorvChestUI>();
    EXPECT_NE(engine::BindableOps::Find(*card, "Click"), nullptr);
    EXPECT_NE(engine::BindableOps::Find(*card, "OpenPanelDown"), nullptr);
    EXPECT_NE(engine::BindableOps::Find(*chest_cell, "Click"), nullptr);
}

TEST_F(WidgetKitRegistrationTest, WeaponAssetReadsItsFields) {
    auto asset = Build({{"type", "QorvItemWeapon"},
                        {"rare", "Epic"},
                        {"level", 4},
                        {"weaponsStates",
                         {{{"typeStateWeapons", "Damage"}, {"valueState", 120}},
                          {{"typeStateWeapons", "Accuracy"}, {"valueState", 30}}}}});
    // A cast of null gives null, so the assertion below stops the test both for an unregistered
    // type and for an asset of another class.
    auto* weapon = dynamic_cast<QorvItemWeapon*>(asset.get());
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->rare, Rare::Epic);
    EXPECT_EQ(weapon->level, 4);
    EXPECT_EQ(weapon->Cp(), 60);
}

TEST_F(WidgetKitRegistrationTest, MalformedChestFieldKeepsItsDefaultWithOneError) {
    // Text stands where a number is expected. The asset must still be built, with only this field
    // left at its default of 10 and a single error logged.
    auto asset = Build({{"type", "QorvChest"}, {"timeSecondOpening", "soon"}});
    auto* chest = dynamic_cast<QorvChest*>(asset.get());
    ASSERT_NE(chest, nullptr);
    EXPECT_FLOAT_EQ(chest->timeSecondOpening, 10.0f);
    EXPECT_EQ(log().ErrorCount(), 1u);
}

}  // namespace
