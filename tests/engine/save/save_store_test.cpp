/*
 * Runs SaveStore against real files in the fixture's folder: a store writes, goes out of scope,
 * and a new store on the same folder shows what reached the disk. The later groups disturb that
 * path with a fault hook that stops a write at a chosen stage, with spoiled or missing files, and
 * with a process that has no descriptors left. Such tests judge the reopened store by its values,
 * by LoadedFrom, by the names left in the folder and by the logged errors. The captured log is
 * shared by the stores of one test, so error counts add up across reopenings.
 */
#include "engine/save/save_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <thread>

#include "tests/engine/save/save_test_support.h"

namespace engine {
namespace {

using namespace std::string_literals;
using Clock = std::chrono::system_clock;
using rwtest::FileNames;
using rwtest::FileNamesStartingWith;
using rwtest::ReadFile;
using rwtest::WriteFile;

// 2026-12-26T03:55:00Z, for predictable quarantine names.
const Clock::time_point kFixedNow{std::chrono::sys_days{std::chrono::year{2026} / 12 / 26} +
                                  std::chrono::hours{3} + std::chrono::minutes{55}};
// The suffix is kFixedNow written in UTC without separators: 2026-12-26 03:55:00 gives
// 20261226T035500Z. Change the two together.
constexpr std::string_view kCorruptName = "save.json.corrupt-20261226T035500Z";

// With the real clock the quarantine name would differ from run to run and could not be compared.
// The lambda captures nothing, so the options can be copied and kept freely.
SaveStoreOptions FixedClock() {
    SaveStoreOptions options;
    options.file.clock = [] { return kFixedNow; };
    return options;
}

// Writes "a" = 1, then 2: the file holds 2 and its backup 1.
void WriteTwoVersions(const std::filesystem::path& folder) {
    // Two writes are needed, because the first has no earlier file to keep as a backup. The store
    // is gone on return, so callers can then change the files with no store open on them.
    SaveStore store(folder);
    store.SetInt("a", 1);
    store.SetInt("a", 2);
}

// ---- Every value kind survives a write and a new store on the same folder ----

struct RoundTripCase {
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    std::string name;
    std::function<bool(SaveStore&)> set;
    // Runs twice, on the store that wrote and on the reopened one, so it must not rely on anything
    // but the stored value.
    std::function<void(const SaveStore&)> check;
};

class SaveStoreRoundTrip : public rwtest::SaveTest,
                           public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(SaveStoreRoundTrip, ValueIsVisibleAtOnceAndAfterReopening) {
    {
        SaveStore store(folder());
        ASSERT_TRUE(GetParam().set(store));
        GetParam().check(store);
    }
    SaveStore reopened(folder());
    // Current shows that the value came from save.json itself. Without this line a silent fall
    // back to another source could go unnoticed.
    EXPECT_EQ(reopened.LoadedFrom(), LoadSource::Current);
    GetParam().check(reopened);
    EXPECT_TRUE(Errors().empty());
}

// Falls in the same second as kFixedNow. The last three digits, 789, are finer than a microsecond
// and are lost on storing.
const Clock::time_point kWithNanoseconds{std::chrono::nanoseconds{1798257300123456789}};
// One day and 0.123456 s before the epoch, which is 1969-12-30T23:59:59.876544Z. Split into whole
// seconds and a fraction it must be floored, to -86401 s and 876544 us; rounding toward zero would
// leave a negative fraction.
const Clock::time_point kBeforeEpoch{std::chrono::microseconds{-86400123456}};

// Where a check passes a default, it differs from the stored value, so a lost entry fails. NaN is
// tested with isnan because it is unequal even to itself. The s suffix on the text literals keeps
// their full length; without it the string would end at the embedded \0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveStoreRoundTrip,
    ::testing::Values(
        RoundTripCase{"BoolTrue", [](SaveStore& s) { return s.SetBool("TutorialOff", true); },
                      [](const SaveStore& s) { EXPECT_TRUE(s.GetBool("TutorialOff", false)); }},
        RoundTripCase{"BoolFalse", [](SaveStore& s) { return s.SetBool("OnSounds", false); },
                      [](const SaveStore& s) { EXPECT_FALSE(s.GetBool("OnSounds", true)); }},
        RoundTripCase{
            "IntMax",
            [](SaveStore& s) {
                return s.SetInt("CurrentUserGameLevel", std::numeric_limits<int32_t>::max());
            },
            [](const SaveStore& s) {
                EXPECT_EQ(s.GetInt("CurrentUserGameLevel", 1), std::numeric_limits<int32_t>::max());
            }},
        RoundTripCase{
            "IntMin",
            [](SaveStore& s) { return s.SetInt("i", std::numeric_limits<int32_t>::min()); },
            [](const SaveStore& s) {
                EXPECT_EQ(s.GetInt("i", 0), std::numeric_limits<int32_t>::min());
            }},
        RoundTripCase{"FloatExact", [](SaveStore& s) { return s.SetFloat("f", 0.1f); },
                      [](const SaveStore& s) { EXPECT_EQ(s.GetFloat("f", 0.0f), 0.1f); }},
        RoundTripCase{
            "FloatNaN",
            [](SaveStore& s) { return s.SetFloat("f", std::numeric_limits<float>::quiet_NaN()); },
            [](const SaveStore& s) { EXPECT_TRUE(std::isnan(s.GetFloat("f", 0.0f))); }},
        RoundTripCase{
            "FloatNegativeInfinity",
            [](SaveStore& s) { return s.SetFloat("f", -std::numeric_limits<float>::infinity()); },
            [](const SaveStore& s) {
                EXPECT_EQ(s.GetFloat("f", 0.0f), -std::numeric_limits<float>::infinity());
            }},
        RoundTripCase{
            "StringWithAnything",
            [](SaveStore& s) { return s.SetString("s", "Привет \"x\"\n\0!"s); },
            [](const SaveStore& s) { EXPECT_EQ(s.GetString("s", ""), "Привет \"x\"\n\0!"s); }},
        RoundTripCase{"StringEmpty", [](SaveStore& s) { return s.SetString("s", ""); },
                      [](const SaveStore& s) {
                          // Has tells a stored empty string from an absent key, and the default
                          // below would show if the two were confused.
                          EXPECT_TRUE(s.Has("s"));
                          EXPECT_EQ(s.GetString("s", "default"), "");
                      }},
        RoundTripCase{"DateTimeFlooredToMicroseconds",
                      [](SaveStore& s) { return s.SetDateTime("t", kWithNanoseconds); },
                      [](const SaveStore& s) {
                          // Flooring turns ...123456789 ns into ...123456000 ns. A caller that
                          // compares a time read back with the one it set must allow for this.
                          EXPECT_EQ(
                              s.GetDateTime("t", {}),
                              Clock::time_point{std::chrono::nanoseconds{1798257300123456000}});
                      }},
        RoundTripCase{"DateTimeBeforeEpoch",
                      [](SaveStore& s) { return s.SetDateTime("t", kBeforeEpoch); },
                      [](const SaveStore& s) { EXPECT_EQ(s.GetDateTime("t", {}), kBeforeEpoch); }},
        RoundTripCase{"StringList",
                      [](SaveStore& s) {
                          // A list comes back as it was given: not sorted, with the repeated b-2
                          // and the empty item still in place.
                          return s.SetStringList("ID_objects", {"b-2", "", "а-1", "b-2"});
                      },
                      [](const SaveStore& s) {
                          EXPECT_EQ(s.GetStringList("ID_objects"),
                                    (std::vector<std::string>{"b-2", "", "а-1", "b-2"}));
                      }},
        RoundTripCase{"StringListEmpty", [](SaveStore& s) { return s.SetStringList("l", {}); },
                      [](const SaveStore& s) {
                          // An empty list is a value too, so the default must not take its place.
                          EXPECT_TRUE(s.Has("l"));
                          EXPECT_TRUE(s.GetStringList("l", {"default"}).empty());
                      }},
        RoundTripCase{"EmptyKey", [](SaveStore& s) { return s.SetInt("", 4); },
                      [](const SaveStore& s) { EXPECT_EQ(s.GetInt("", 0), 4); }}),
    [](const auto& info) { return info.param.name; });

// ---- Keys, kinds and deletion ----

class SaveStoreTest : public rwtest::SaveTest {};

TEST_F(SaveStoreTest, MissingKeysReadAsTheirDefaults) {
    SaveStore store(folder());
    EXPECT_EQ(store.LoadedFrom(), LoadSource::Nothing);
    EXPECT_FALSE(store.Has("Qorv_load_i"));
    EXPECT_EQ(store.GetInt("Qorv_load_i", 0), 0);
    EXPECT_EQ(store.GetString("GameAnalytics_install_time", "none"), "none");
    EXPECT_EQ(store.KindOf("x"), std::nullopt);
    EXPECT_TRUE(store.Keys().empty());
    // Opening and reading create no file, and a folder without a save is an ordinary first start
    // that logs nothing.
    EXPECT_TRUE(FileNames(folder()).empty());
    EXPECT_TRUE(log_->Lines().empty());
}

TEST_F(SaveStoreTest, KeysKindsAndDeletionPersist) {
    {
        SaveStore store(folder());
        store.SetInt("b", 1);
        store.SetString("a", "x");
        store.SetBool("c", true);
        // Keys come back sorted, though they were set in the order b, a, c.
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(store.KindOf("a"), SaveValueKind::String);
        EXPECT_TRUE(store.Delete("b"));
        // Deleting an absent key succeeds, since the wanted state already holds.
        EXPECT_TRUE(store.Delete("never there"));
        EXPECT_FALSE(store.Has("b"));
    }
    {
        SaveStore store(folder());
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "c"}));
        EXPECT_TRUE(store.DeleteAll());
    }
    SaveStore store(folder());
    // The file before DeleteAll still held a and c and is now the backup. They must not come back
    // from there.
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SaveStoreTest, SettingAnotherKindReplacesTheValue) {
    {
        SaveStore store(folder());
        store.SetInt("k", 1);
        store.SetString("k", "text");
    }
    SaveStore store(folder());
    EXPECT_EQ(store.KindOf("k"), SaveValueKind::String);
    // The key holds one value of one kind, so the earlier integer 1 is gone and the default 7 is
    // returned.
    EXPECT_EQ(store.GetInt("k", 7), 7);
    EXPECT_EQ(store.GetString("k", ""), "text");
}

TEST_F(SaveStoreTest, ReadingAnotherKindGivesTheDefaultSilently) {
    SaveStore store(folder());
    store.SetBool("bool", true);
    store.SetInt("int", 3);
    store.SetFloat("float", 2.5f);
    store.SetString("string", "s");
    store.SetDateTime("datetime", kFixedNow);
    store.SetStringList("strings", {"x"});
    // Drops whatever the six writes logged, so that the final check judges the reads alone.
    log_->Clear();

    const Clock::time_point default_time{std::chrono::seconds{42}};
    // Each key is named after its own kind and is read through the five other getters, which makes
    // 30 mismatched reads. No value is converted: the integer 3 read as a float gives -1.5, not
    // 3.0.
    for (const std::string& key : store.Keys()) {
        SCOPED_TRACE(key);
        if (key != "bool") {
            EXPECT_FALSE(store.GetBool(key, false));
        }
        if (key != "int") {
            EXPECT_EQ(store.GetInt(key, -9), -9);
        }
        if (key != "float") {
            EXPECT_EQ(store.GetFloat(key, -1.5f), -1.5f);
        }
        if (key != "string") {
            EXPECT_EQ(store.GetString(key, "d"), "d");
        }
        if (key != "datetime") {
            EXPECT_EQ(store.GetDateTime(key, default_time), default_time);
        }
        if (key != "strings") {
            EXPECT_EQ(store.GetStringList(key, {"d"}), std::vector<std::string>{"d"});
        }
    }
    EXPECT_TRUE(log_->Lines().empty());
}

TEST_F(SaveStoreTest, KeysNeverBecomePaths) {
    {
        SaveStore store(folder());
        store.SetInt("../outside/save.json", 1);
        store.SetInt("/etc/passwd", 2);
        store.SetInt("sub/dir", 3);
    }
    // Three keys with separators still give only the one file and its backup, because a key is
    // text inside the document and takes no part in a file name.
    EXPECT_EQ(FileNames(folder()), (std::vector<std::string>{"save.json", "save.json.bak"}));
    EXPECT_FALSE(std::filesystem::exists(folder().parent_path() / "outside"));
    SaveStore store(folder());
    EXPECT_EQ(store.GetInt("../outside/save.json", 0), 1);
    EXPECT_EQ(store.GetInt("sub/dir", 0), 3);
}

TEST_F(SaveStoreTest, BackupHoldsThePreviousFile) {
    SaveStore store(folder());
    store.SetInt("a", 1);
    store.SetInt("a", 2);
    const auto backup = ParseSaveDocument(ReadFile(folder() / "save.json.bak"));
    // Must be an ASSERT, as the next line dereferences the result.
    ASSERT_TRUE(backup);
    EXPECT_EQ(std::get<int32_t>(backup->at("a")), 1);
}

TEST_F(SaveStoreTest, OnlyChangesReachTheDisk) {
    int writes = 0;
    SaveStoreOptions options;
    options.file.fault_hook = [&](WriteStage stage) {
        // This stage is reached once per write, so it serves as the counter. Returning false lets
        // the write go on. The counter is captured by reference and declared before the store, so
        // it outlives it.
        if (stage == WriteStage::TemporaryWritten) ++writes;
        return false;
    };
    SaveStore store(folder(), options);
    store.SetInt("a", 1);
    store.SetInt("a", 1);
    EXPECT_EQ(writes, 1);
    // The count goes 1 for the first value, 1 again for the same value, then 2 for the new one.
    // Deleting a missing key and flushing with nothing pending add none, and of the two DeleteAll
    // calls only the first adds one.
    store.SetInt("a", 2);
    store.Delete("missing");
    store.Flush();
    EXPECT_EQ(writes, 2);
    store.DeleteAll();
    store.DeleteAll();
    EXPECT_EQ(writes, 3);
}

TEST_F(SaveStoreTest, CreatesTheFolderOnFirstWrite) {
    const auto nested = folder() / "a" / "b";
    {
        SaveStore store(nested);
        // Opening alone must not create the folder. The first write then creates both missing
        // levels.
        EXPECT_FALSE(std::filesystem::exists(nested));
        EXPECT_TRUE(store.SetInt("k", 1));
    }
    EXPECT_EQ(SaveStore(nested).GetInt("k", 0), 1);
}

TEST_F(SaveStoreTest, FailedWriteStaysVisibleAndFlushRetries) {
    const auto blocked = folder() / "blocked";
    // A plain file in place of a parent folder makes the write fail whatever rights the user
    // running the test has, which removing permissions would not do for root.
    WriteFile(blocked, "a file where the folder should be");
    SaveStore store(blocked / "data");
    EXPECT_FALSE(store.SetInt("k", 5));
    // A failed write returns false but keeps the new value in memory, so the game can go on with
    // it.
    EXPECT_EQ(store.GetInt("k", 0), 5);
    EXPECT_EQ(Errors().size(), 1u) << ::testing::PrintToString(Errors());

    std::filesystem::remove(blocked);
    // Flush writes the pending value now that the folder can be created. No new Set call is
    // needed.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(SaveStore(blocked / "data").GetInt("k", 0), 5);
}

TEST_F(SaveStoreTest, RefusesTextsThatAreNotUtf8) {
    SaveStore store(folder());
    // The byte \xff never occurs in UTF-8, \xc0 could only begin an overlong form, and \xed\xa0
    // begins a surrogate. The three calls cover a value, a key and an item of a list.
    EXPECT_FALSE(store.SetString("k", "\xff"));
    EXPECT_FALSE(store.SetInt("\xc0\xaf", 1));
    EXPECT_FALSE(store.SetStringList("k", {"fine", "\xed\xa0\x80"}));
    // A refused text leaves memory unchanged, unlike a write that failed on the disk, whose value
    // stays visible.
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_EQ(Errors().size(), 3u);
    EXPECT_TRUE(FileNames(folder()).empty());
}

TEST_F(SaveStoreTest, ConcurrentWritersAllLand) {
    {
        // The threads hold a reference to this store, so they are joined before the scope ends.
        SaveStore store(folder());
        std::vector<std::thread> writers;
        for (int t = 0; t < 4; ++t)
            writers.emplace_back([&store, t] {
                for (int i = 0; i < 8; ++i)
                    store.SetInt("w" + std::to_string(t), i);
            });
        for (auto& writer : writers)
            writer.join();
    }
    SaveStore store(folder());
    // Each thread writes 0 to 7 under its own key, so 7 must be the last value of every key. A
    // lower number or -1 would mean that one thread's write undid another's.
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(store.GetInt("w" + std::to_string(t), -1), 7);
    EXPECT_TRUE(Errors().empty());
}

// ---- A crash inside a write ----

struct CrashCase {
    std::string name;
    // The hook returns true at this stage, and the write is abandoned there.
    WriteStage stage;
    int32_t value_after_restart;
};

class SaveStoreCrash : public rwtest::SaveTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(SaveStoreCrash, LeavesTheOldOrTheNewValueReadable) {
    {
        // Stays false during the two writes that set up save.json and its backup, then turns true
        // for the write under test. The hook sees the change because it captures by reference.
        bool crash = false;
        SaveStoreOptions options;
        options.file.fault_hook = [&](WriteStage stage) {
            return crash && stage == GetParam().stage;
        };
        SaveStore store(folder(), options);
        ASSERT_TRUE(store.SetInt("a", 1));
        ASSERT_TRUE(store.SetString("b", "kept"));
        crash = true;
        // The result is false even when the new file is already in place. So false means that the
        // write was not confirmed, not that the old value is still on disk.
        EXPECT_FALSE(store.SetInt("a", 2));
    }
    SaveStore restarted(folder());
    EXPECT_EQ(restarted.GetInt("a", 0), GetParam().value_after_restart);
    EXPECT_EQ(restarted.GetString("b", ""), "kept");
    // Opening the store again has also cleared away the temporary files of the abandoned write.
    EXPECT_EQ(FileNames(folder()), (std::vector<std::string>{"save.json", "save.json.bak"}));
    EXPECT_TRUE(Errors().empty());
}

// Until the replacement, save.json is still the old file, so the first two stages give 1. Once it
// is replaced, the new value 2 is what a restart reads.
INSTANTIATE_TEST_SUITE_P(Stages, SaveStoreCrash,
                         ::testing::Values(CrashCase{"TemporaryWritten",
                                                     WriteStage::TemporaryWritten, 1},
                                           CrashCase{"BackupKept", WriteStage::BackupKept, 1},
                                           CrashCase{"Replaced", WriteStage::Replaced, 2}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SaveStoreTest, CrashDuringTheFirstWriteLeavesAnEmptyStore) {
    {
        SaveStoreOptions options;
        // Stops the write at the first stage it reaches, so only the temporary file is left.
        options.file.fault_hook = [](WriteStage) { return true; };
        SaveStore store(folder(), options);
        EXPECT_FALSE(store.SetInt("a", 1));
    }
    EXPECT_EQ(FileNames(folder()), std::vector<std::string>{"save.json.tmp"});
    SaveStore restarted(folder());
    // The temporary file does not count as a save, even with no other file there. Opening removes
    // it and logs no error.
    EXPECT_EQ(restarted.LoadedFrom(), LoadSource::Nothing);
    EXPECT_TRUE(restarted.Keys().empty());
    EXPECT_TRUE(FileNames(folder()).empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SaveStoreTest, StrayTemporaryFilesAreIgnoredAndRemoved) {
    // A single write leaves no backup, which is why save.json alone is expected at the end.
    SaveStore(folder()).SetInt("a", 1);
    // A complete and valid document, so a store that wrongly took it up would read 99 instead of
    // 1.
    WriteFile(folder() / "save.json.tmp", "{\"version\":1,\"entries\":{\"a\":{\"int\":99}}}");
    WriteFile(folder() / "save.json.bak.tmp", "garbage");
    SaveStore store(folder());
    EXPECT_EQ(store.GetInt("a", 0), 1);
    EXPECT_EQ(FileNames(folder()), std::vector<std::string>{"save.json"});
    EXPECT_TRUE(Errors().empty());
}

// ---- Unreadable files ----

struct CorruptCase {
    std::string name;
    // The bad contents, made from the good file's bytes.
    std::function<std::string(const std::string&)> spoil;
};

class SaveStoreCorrupt : public rwtest::SaveTest,
                         public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(SaveStoreCorrupt, FileIsKeptAsideAndTheBackupComesBack) {
    WriteTwoVersions(folder());
    // The spoiled bytes are kept, to be compared with the file moved aside.
    const std::string bad = GetParam().spoil(ReadFile(folder() / "save.json"));
    WriteFile(folder() / "save.json", bad);

    SaveStore store(folder(), FixedClock());
    // The broken file held 2 and the backup 1, so going back to the backup costs the last write
    // and no more.
    EXPECT_EQ(store.LoadedFrom(), LoadSource::Backup);
    EXPECT_EQ(store.GetInt("a", 0), 1);
    // One error reports the whole event and names both the unreadable file and the place it was
    // moved to.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("save.json is unreadable"), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[0].find(kCorruptName), std::string::npos) << Errors()[0];
    EXPECT_EQ(ReadFile(folder() / kCorruptName), bad);
    // The restored data is back under the file's own name.
    const auto current = ParseSaveDocument(ReadFile(folder() / "save.json"));
    // This reads the file itself, not the store: the backup was written back during opening,
    // before any Set call.
    ASSERT_TRUE(current);
    EXPECT_EQ(std::get<int32_t>(current->at("a")), 1);
}

// WrongShape is valid JSON, but its integer is given as a string. It must count as unreadable, not
// be converted to 2.
INSTANTIATE_TEST_SUITE_P(
    Contents, SaveStoreCorrupt,
    ::testing::Values(
        CorruptCase{"Empty", [](const std::string&) { return ""s; }},
        CorruptCase{"Truncated",
                    [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        CorruptCase{"Garbage", [](const std::string&) { return "\0\xff garbage \x01"s; }},
        CorruptCase{
            "WrongShape",
            [](const std::string&) { return R"({"version":1,"entries":{"a":{"int":"2"}}})"s; }},
        CorruptCase{"FlippedByte",
                    [](const std::string& good) {
                        std::string bad = good;
                        // Index 1 is the quote that opens "version". Put in its place, \x80 is a
                        // lone continuation byte, so the text is neither valid JSON nor valid
                        // UTF-8.
                        bad[1] = '\x80';
                        return bad;
                    }}),
    [](const auto& info) { return info.param.name; });

TEST_F(SaveStoreTest, QuarantineNeverOverwritesAnEarlierFile) {
    WriteTwoVersions(folder());
    WriteFile(folder() / "save.json", "first garbage");
    // Opening moves the first garbage aside and restores 1 from the backup. Writing 3 then makes
    // the restored file the new backup, which is why the second recovery below gives 1 again and
    // not 3.
    SaveStore(folder(), FixedClock()).SetInt("a", 3);
    WriteFile(folder() / "save.json", "second garbage");
    SaveStore store(folder(), FixedClock());

    // The backup is the file before the last write.
    EXPECT_EQ(store.GetInt("a", 0), 1);
    // Both recoveries see the same fixed time and would choose the same name, so the later one
    // gets the suffix -2.
    EXPECT_EQ(
        FileNamesStartingWith(folder(), "save.json.corrupt"),
        (std::vector<std::string>{std::string(kCorruptName), std::string(kCorruptName) + "-2"}));
    EXPECT_EQ(ReadFile(folder() / kCorruptName), "first garbage");
    EXPECT_EQ(ReadFile(folder() / (std::string(kCorruptName) + "-2")), "second garbage");
    EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(SaveStoreTest, GarbageFileAndGarbageBackupGiveDefaults) {
    WriteTwoVersions(folder());
    WriteFile(folder() / "save.json", "garbage");
    // A document cut off before its end, so the fallback fails as well.
    WriteFile(folder() / "save.json.bak", "{\"version\":1");
    {
        SaveStore store(folder(), FixedClock());
        EXPECT_EQ(store.LoadedFrom(), LoadSource::Nothing);
        EXPECT_TRUE(store.Keys().empty());
        // Two bad files still give a single error, which covers both.
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_NE(Errors()[0].find("save.json.bak is unreadable too"), std::string::npos)
            << Errors()[0];
        EXPECT_NE(Errors()[0].find("starting with empty data"), std::string::npos);
        EXPECT_EQ(FileNames(folder()),
                  (std::vector<std::string>{"save.json.bak.corrupt-20261226T035500Z",
                                            std::string(kCorruptName)}));
        // Both bad files have been moved aside, so nothing is left to protect and writing works as
        // usual. A failed read, tested further down, blocks it.
        EXPECT_TRUE(store.SetInt("b", 3));
    }
    SaveStore store(folder());
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"b"});
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(SaveStoreTest, CorruptFileWithoutBackupStartsEmpty) {
    WriteFile(folder() / "save.json", "not json");
    SaveStore store(folder(), FixedClock());
    EXPECT_TRUE(store.Keys().empty());
    ASSERT_EQ(Errors().size(), 1u);
    // There was nothing to restore, so no new save.json appears until something is written.
    EXPECT_EQ(FileNames(folder()), std::vector<std::string>{std::string(kCorruptName)});
}

// ---- Files the file system cannot deliver are not corrupt ----

struct ReadFailureCase {
    std::string name;
    // When true, save.json is deleted first, so the read that fails is that of the backup.
    bool remove_current;  // only the backup is there
};

class SaveStoreReadFailure : public rwtest::SaveTest,
                             public ::testing::WithParamInterface<ReadFailureCase> {};

TEST_P(SaveStoreReadFailure, LeavesBothFilesAndWritesNothingThatRun) {
    WriteTwoVersions(folder());
    if (GetParam().remove_current) std::filesystem::remove(folder() / "save.json");
    const auto names = FileNames(folder());
    // With BackupOnly there is no such file. The comparison at the end only needs this call to
    // give the same result before and after.
    const std::string current = ReadFile(folder() / "save.json");
    const std::string backup = ReadFile(folder() / "save.json.bak");
    {
        // Optional, so that the store can be built while descriptors are exhausted and still be
        // used after they are back.
        std::optional<SaveStore> store;
        // The undefined-behaviour sanitizer checks the first call through the log sink with a
        // pipe of its own: make that call while descriptors are still to be had.
        Log::Info("running out of file descriptors");
        {
            rwtest::NoFreeDescriptors exhausted;
            store.emplace(folder(), FixedClock());
        }
        // Failed is kept apart from Nothing: the data may be intact on disk and was only out of
        // reach, so it must be neither moved aside nor replaced.
        EXPECT_EQ(store->LoadedFrom(), LoadSource::Failed);
        EXPECT_TRUE(store->Keys().empty());
        ASSERT_EQ(Errors().size(), 1u) << ::testing::PrintToString(Errors());
        EXPECT_NE(Errors()[0].find("could not be read"), std::string::npos) << Errors()[0];

        // Descriptors are back, yet nothing this run writes may replace what could not be read.
        EXPECT_FALSE(store->SetInt("a", 3));
        EXPECT_FALSE(store->SetString("b", "new"));
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(store->GetInt("a", 0), 3) << "the change stays visible in memory";
        // The refused writes add no errors of their own to the one logged on opening.
        EXPECT_EQ(Errors().size(), 1u);
    }
    EXPECT_EQ(FileNames(folder()), names);
    EXPECT_EQ(ReadFile(folder() / "save.json"), current);
    EXPECT_EQ(ReadFile(folder() / "save.json.bak"), backup);

    // With descriptors available the untouched files load normally: 2 from save.json, or 1 where
    // only the backup exists. The 3 set above was never stored.
    SaveStore next_run(folder());
    EXPECT_EQ(next_run.GetInt("a", 0), GetParam().remove_current ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SaveStoreReadFailure,
                         ::testing::Values(ReadFailureCase{"FileAndBackup", false},
                                           ReadFailureCase{"BackupOnly", true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SaveStoreTest, EntryThatIsNotARegularFileIsMovedAside) {
    WriteTwoVersions(folder());
    std::filesystem::remove(folder() / "save.json");
    // A directory holds the file's name, so there are no contents to read. It is treated like a
    // corrupt file and not like a failed read: it moves aside and the backup is restored.
    std::filesystem::create_directory(folder() / "save.json");
    SaveStore store(folder(), FixedClock());
    EXPECT_EQ(store.LoadedFrom(), LoadSource::Backup);
    EXPECT_EQ(store.GetInt("a", 0), 1);
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(folder() / kCorruptName));
}

TEST_F(SaveStoreTest, MissingFileWithABackupIsRestoredWithAWarning) {
    WriteTwoVersions(folder());
    std::filesystem::remove(folder() / "save.json");
    SaveStore store(folder());
    EXPECT_EQ(store.LoadedFrom(), LoadSource::Backup);
    EXPECT_EQ(store.GetInt("a", 0), 1);
    // Nothing unreadable was found and nothing had to be moved aside, so this case is logged as a
    // warning and not as an error.
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(log_->Contains(LogLevel::Warning, "restored the backup save.json.bak"));
    // Opening alone puts the file back; no value has been set in this store.
    EXPECT_TRUE(std::filesystem::exists(folder() / "save.json"));
}

}  // namespace
}  // namespace engine
