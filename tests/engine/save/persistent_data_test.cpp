/*
 * Checks that the stores reached through PersistentData live in the folder set there and that a
 * later World finds what an earlier one wrote. The fixture sets the folder before a test creates
 * its World.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/world.h"
#include "engine/save/persistent_data.h"
#include "tests/engine/save/save_test_support.h"

namespace {

class PersistentDataTest : public ::testing::Test {
protected:
    void SetUp() override { engine::PersistentData::SetFolder(folder_.path()); }
    rwtest::TempFolder folder_;
};

TEST_F(PersistentDataTest, StoresLiveInTheFolderAndOutliveTheirWorld) {
    {
        // Destroyed at the end of the inner scope, before the files are checked, so the second
        // world acts like a restart.
        engine::World world;
        EXPECT_EQ(engine::PersistentData::Folder(), folder_.path());
        engine::PersistentData::Preferences().SetInt("k", 7);
        engine::PersistentData::SaveStore().SetString("s", "v");
        EXPECT_EQ(&engine::PersistentData::Preferences(), &engine::PersistentData::Preferences());
    }
    EXPECT_TRUE(std::filesystem::exists(folder_.path() / "prefs.json"));
    EXPECT_TRUE(std::filesystem::exists(folder_.path() / "save.json"));
    engine::World next_run;
    EXPECT_EQ(engine::PersistentData::Preferences().GetInt("k", 0), 7);
    EXPECT_EQ(engine::PersistentData::SaveStore().GetString("s", ""), "v");
}

TEST_F(PersistentDataTest, ChangingTheFolderReopensTheStoresThere) {
    engine::World world;
    engine::PersistentData::Preferences().SetInt("k", 1);
    rwtest::TempFolder other;
    engine::PersistentData::SetFolder(other.path());
    // A store still open on the old folder would report the key here.
    EXPECT_FALSE(engine::PersistentData::Preferences().Has("k"));
    engine::PersistentData::Preferences().SetInt("k", 2);
    engine::PersistentData::SetFolder(folder_.path());
    // Reading 1 shows that the 2 went only to the other folder.
    EXPECT_EQ(engine::PersistentData::Preferences().GetInt("k", 0), 1);
}

}  // namespace
