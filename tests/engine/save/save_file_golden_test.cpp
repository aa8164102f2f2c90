// The exact bytes of the stored files. Installed games hold files in this form, so a change
// here is a change to what every earlier build wrote: these texts only ever grow new cases.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/save/preferences.h"
#include "engine/save/save_store.h"
#include "tests/engine/save/save_test_support.h"

namespace engine {
namespace {

using rwtest::ReadFile;
using rwtest::WriteFile;

// 2026-01-02T03:04:05.678901Z
const SaveStore::TimePoint kInstant{std::chrono::sys_days{std::chrono::year{2026} / 1 / 2} +
                                    std::chrono::hours{3} + std::chrono::minutes{4} +
                                    std::chrono::seconds{5} + std::chrono::microseconds{678901}};

// Keys stand in sorted order, not in the order they are set below, and each value is wrapped in an
// object whose one member names its kind. There is no white space and no final newline, and quotes
// inside a string are escaped, so StorageData stays text and is not nested JSON.
constexpr std::string_view kSaveFile =
    R"({"version":1,"entries":{"Date":{"datetime":"2026-01-02T03:04:05.678901Z"},)"
    R"("IDs":{"strings":["rock-1","tree-2"]},"LoaderLevel":{"int":-3},)"
    R"("Sounds":{"bool":false},"StorageData":{"string":"{\"Items\":[]}"},)"
    R"("Volume":{"float":0.75}}})";

// Preferences use the same envelope and the same kind names as the save file.
constexpr std::string_view kPrefsFile = R"({"version":1,"entries":{"TimeInApp":{"int":4200}}})";

class SaveFileGoldenTest : public rwtest::SaveTest {};

TEST_F(SaveFileGoldenTest, SaveStoreWritesEveryKindInTheStoredForm) {
    {
        SaveStore store(folder());
        store.SetBool("Sounds", false);
        store.SetInt("LoaderLevel", -3);
        // 0.75 has an exact binary form, so its stored text is short and the exact comparison
        // after reading is fair.
        store.SetFloat("Volume", 0.75f);
        store.SetString("StorageData", R"({"Items":[]})");
        store.SetDateTime("Date", kInstant);
        store.SetStringList("IDs", {"rock-1", "tree-2"});
    }
    EXPECT_EQ(ReadFile(folder() / "save.json"), kSaveFile);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SaveFileGoldenTest, SaveStoreReadsTheStoredForm) {
    // The file comes from the literal, not from a store. A change made to writer and reader alike
    // would pass a round trip but fails here.
    WriteFile(folder() / "save.json", kSaveFile);
    SaveStore store(folder());
    // The defaults passed here differ from the stored values, so a key that was not found cannot
    // pass for one that was read.
    EXPECT_FALSE(store.GetBool("Sounds", true));
    EXPECT_EQ(store.GetInt("LoaderLevel", 0), -3);
    EXPECT_EQ(store.GetFloat("Volume", 0.0f), 0.75f);
    EXPECT_EQ(store.GetString("StorageData", ""), R"({"Items":[]})");
    EXPECT_EQ(store.GetDateTime("Date", {}), kInstant);
    EXPECT_EQ(store.GetStringList("IDs"), (std::vector<std::string>{"rock-1", "tree-2"}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SaveFileGoldenTest, PreferencesWriteAndReadTheStoredForm) {
    {
        Preferences prefs(folder());
        prefs.SetInt("TimeInApp", 4200);
    }
    EXPECT_EQ(ReadFile(folder() / "prefs.json"), kPrefsFile);
    // The second object has only the file to read from, as the first one is gone by now.
    Preferences again(folder());
    EXPECT_EQ(again.GetInt("TimeInApp", 0), 4200);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace engine
