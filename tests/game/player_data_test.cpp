/*
 * Checks how the player data keeps its list of object ids in step with the saved one, raises the
 * end-of-level event, and hands out references to level objects. Adding a new id or clearing
 * writes the whole list to the store, while LoadSave appends from the store to what is already in
 * memory. The fixture's store is therefore both the input and the evidence of these tests. The
 * last tests cover references to destroyed objects and the registration that lets data find types
 * and operations by name.
 */
#include "game/player_data.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/component_types.h"
#include "engine/events/bindable_ops.h"
#include "game/stock_registration.h"
#include "tests/game/stock_fixture.h"

namespace stocktest {
namespace {

using Qorv_Rillwright::Scripts::Logic::Players::PlayerData;
using Strings = std::vector<std::string>;

class PlayerDataTest : public StockTest {
protected:
    // The fallback "<missing>" separates a list that was never saved from one saved as empty.
    Strings SavedIds() { return store().GetStringList(PlayerData::kIdsSaveKey, {"<missing>"}); }
    PlayerData data;
};

struct LoadCase {
    const char* name;
    Strings inMemory;
    Strings saved;
    Strings expected;
};

class PlayerDataLoad : public PlayerDataTest, public ::testing::WithParamInterface<LoadCase> {};

// AddIdObject also writes to the store, so the saved list must be set after the loop or it would
// be overwritten before LoadSave reads it.
TEST_P(PlayerDataLoad, AppendsTheSavedIdsWithoutTheirRepeats) {
    const LoadCase& c = GetParam();
    for (const std::string& id : c.inMemory)
        data.AddIdObject(id);
    store().SetStringList(PlayerData::kIdsSaveKey, c.saved);

    data.LoadSave();

    EXPECT_EQ(data.IDs(), c.expected);
}

// Repeats are dropped only within the saved list. In the last case {a, b, b} shrinks to {a, b} and
// is appended to {b}, so b appears twice in the result.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayerDataLoad,
    ::testing::Values(LoadCase{"Nothing", {}, {}, {}},
                      LoadCase{"RepeatsDropped", {}, {"a", "b", "a"}, {"a", "b"}},
                      LoadCase{
                          "KeepsMemoryAndMayRepeatIt", {"b"}, {"a", "b", "b"}, {"b", "a", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerDataTest, MissingSavedListLoadsNothing) {
    data.LoadSave();
    EXPECT_TRUE(data.IDs().empty());
}

TEST_F(PlayerDataTest, NewIdIsAppendedAndTheWholeListSaved) {
    data.AddIdObject("pipe-1");
    data.AddIdObject("pipe-2");

    EXPECT_EQ(data.IDs(), (Strings{"pipe-1", "pipe-2"}));
    EXPECT_EQ(SavedIds(), (Strings{"pipe-1", "pipe-2"}));
}

// The store is changed behind the object's back as a marker: any save caused by the repeated id
// would replace it with "pipe-1".
TEST_F(PlayerDataTest, KnownIdSavesNothing) {
    data.AddIdObject("pipe-1");
    store().SetStringList(PlayerData::kIdsSaveKey, {"changed elsewhere"});

    data.AddIdObject("pipe-1");

    EXPECT_EQ(data.IDs(), (Strings{"pipe-1"}));
    EXPECT_EQ(SavedIds(), (Strings{"changed elsewhere"}));
}

TEST_F(PlayerDataTest, IdsIsACopy) {
    data.AddIdObject("a");
    Strings ids = data.IDs();
    ids.push_back("b");
    EXPECT_EQ(data.IDs(), (Strings{"a"}));
}

// Clearing must write an empty list, not just empty the memory, or the old ids would return with
// the next LoadSave.
TEST_F(PlayerDataTest, ClearForgetsAndSavesAnEmptyList) {
    data.AddIdObject("a");

    data.ClearSaveIDs();

    EXPECT_TRUE(data.IDs().empty());
    EXPECT_EQ(SavedIds(), Strings{});
    data.AddIdObject("a");
    EXPECT_EQ(SavedIds(), (Strings{"a"})) << "a cleared id can be built again";
}

TEST_F(PlayerDataTest, EndLevelRaisesLevelResultToEverySubscriber) {
    data.EndLevel();  // nobody listens: nothing happens

    int raised = 0;
    const auto token = data.LevelResult.Add([&] { ++raised; });
    data.EndLevel();
    EXPECT_EQ(raised, 1);

    data.LevelResult.Remove(token);
    data.EndLevel();
    EXPECT_EQ(raised, 1);
}

// The getters must give null after the objects are destroyed, not stale pointers, and IsMove must
// cope with a joystick that is absent or gone. StartInput alone is enough to make it true, with no
// touch injected.
TEST_F(PlayerDataTest, ReferencesReadNoneOnceTheLevelIsGone) {
    EXPECT_FALSE(data.IsMove()) << "no joystick yet";
    engine::Object* joystickObject = engine::CreateUiObject("Joystick");
    auto* joystick = joystickObject->AddComponent<PlayerData::JoystickVirtual>();

    data.Init(joystick, storage, &storage->transform());

    EXPECT_EQ(data.joystickVirtual(), joystick);
    EXPECT_EQ(data.storage(), storage);
    EXPECT_EQ(data.player(), &storage->transform());
    EXPECT_FALSE(data.IsMove());
    joystick->StartInput();
    EXPECT_TRUE(data.IsMove());

    world().DestroyImmediate(joystickObject);
    world().DestroyImmediate(&storage->gameObject());

    EXPECT_EQ(data.joystickVirtual(), nullptr);
    EXPECT_EQ(data.storage(), nullptr);
    EXPECT_EQ(data.player(), nullptr);
    EXPECT_FALSE(data.IsMove());
}

TEST_F(PlayerDataTest, RegistrationMakesTheTypesAndEndLevelAvailableToDesigners) {
    Qorv_Rillwright::Scripts::Logic::Players::RegisterStockTypes();

    EXPECT_TRUE(engine::AssetTypes::Has("PlayerData"));
    EXPECT_NE(engine::ComponentTypes::Find("Qorv_Rillwright.Scripts.Logic.Players.Storage"),
              nullptr);
    EXPECT_NE(engine::ComponentTypes::Find("Qorv_Rillwright.Scripts.ScoreManager"), nullptr);
    // Looks the operation up by name and calls it with no arguments, which must raise LevelResult
    // just as a direct EndLevel call does.
    const auto endLevel = engine::BindableOps::Find(data, "EndLevel");
    ASSERT_NE(endLevel, nullptr);
    int raised = 0;
    data.LevelResult.Add([&] { ++raised; });
    endLevel->call(data, {});
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace stocktest
