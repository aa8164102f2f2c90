/*
 * Checks integer preferences that are kept in prefs.json in a given folder. Tests mostly write
 * through one object and read through a new one on the same folder, so the values have to come
 * from the file and not from memory.
 */
#include "engine/save/preferences.h"

#include <gtest/gtest.h>

#include "tests/engine/save/save_test_support.h"

namespace engine {
namespace {

using rwtest::FileNames;
using rwtest::FileNamesStartingWith;
using rwtest::ReadFile;
using rwtest::WriteFile;

constexpr std::string_view kTimeInApp = "com.qorv.core.analytics.time_in_app";

class PreferencesTest : public rwtest::SaveTest {};

TEST_F(PreferencesTest, IntegersPersistWithoutAnExplicitSave) {
    {
        // The scope ends without a call to Save, so the values have to reach the file without one.
        Preferences preferences(folder());
        EXPECT_FALSE(preferences.Has(kTimeInApp));
        EXPECT_EQ(preferences.GetInt(kTimeInApp, 0), 0);
        EXPECT_TRUE(preferences.SetInt(kTimeInApp, 3600));
        EXPECT_TRUE(preferences.SetInt("negative", -12));
    }
    Preferences preferences(folder());
    EXPECT_EQ(preferences.GetInt(kTimeInApp, 0), 3600);
    EXPECT_EQ(preferences.GetInt("negative", 0), -12);
    EXPECT_TRUE(preferences.Save());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PreferencesTest, DeletePersists) {
    {
        Preferences preferences(folder());
        preferences.SetInt("a", 1);
        preferences.SetInt("b", 2);
        EXPECT_TRUE(preferences.Delete("a"));
    }
    {
        Preferences preferences(folder());
        EXPECT_FALSE(preferences.Has("a"));
        EXPECT_EQ(preferences.GetInt("b", 0), 2);
        EXPECT_TRUE(preferences.DeleteAll());
    }
    // A temporary opens the file anew, so the deletion has to be on disk.
    EXPECT_FALSE(Preferences(folder()).Has("b"));
}

TEST_F(PreferencesTest, HasItsOwnFileBesideTheSaveStore) {
    Preferences preferences(folder());
    SaveStore store(folder());
    // Both stores use the same key with different values; in a shared file the 2 would replace the
    // 1.
    preferences.SetInt("shared", 1);
    store.SetInt("shared", 2);
    EXPECT_EQ(preferences.FilePath(), folder() / "prefs.json");
    // Read while the two writers are still open, so their values cannot be waiting for a
    // destructor.
    EXPECT_EQ(Preferences(folder()).GetInt("shared", 0), 1);
    EXPECT_EQ(SaveStore(folder()).GetInt("shared", 0), 2);
    // The exact listing also shows that no temporary file stays behind.
    EXPECT_EQ(FileNames(folder()), (std::vector<std::string>{"prefs.json", "save.json"}));
}

TEST_F(PreferencesTest, NonIntegerValueReadsAsTheDefault) {
    WriteFile(folder() / "prefs.json",
              R"({"version":1,"entries":{"k":{"string":"5"},"n":{"int":5}}})");
    Preferences preferences(folder());
    // The text "5" is not converted: a stored string gives the caller's default and logs nothing.
    EXPECT_EQ(preferences.GetInt("k", -1), -1);
    EXPECT_EQ(preferences.GetInt("n", -1), 5);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PreferencesTest, CorruptFileIsKeptAsideWithOneError) {
    WriteFile(folder() / "prefs.json", "{truncated");
    Preferences preferences(folder());
    EXPECT_EQ(preferences.GetInt(kTimeInApp, 0), 0);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("prefs.json is unreadable"), std::string::npos) << Errors()[0];
    const auto kept = FileNamesStartingWith(folder(), "prefs.json.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    // The unreadable content survives unchanged under the new name, so it can still be examined or
    // recovered by hand.
    EXPECT_EQ(ReadFile(folder() / kept[0]), "{truncated");
}

}  // namespace
}  // namespace engine
