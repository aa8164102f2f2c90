/*
 * Saves, loads and deletes small records through FeedbackSaveService, checking both the returned
 * values and the files left on disk. The fixture points the process-wide persistent data folder
 * into its own temporary folder and puts the old one back afterwards. The log's error count tells
 * a quiet absence from a reported failure, so the tests check it alongside the results.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/feedback/feedback_save.h"
#include "engine/save/persistent_data.h"
#include "tests/support/case_name.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::FeedbackSaveService;
namespace fs = std::filesystem;

// Equality is memberwise, so one comparison covers the whole record after a round trip.
struct SoundSettings {
    bool MusicOn = true;
    bool SfxOn = true;
    float Volume = 1.0f;
    std::vector<std::string> Muted;
    RW_FIELD_TABLE(SoundSettings, MusicOn, SfxOn, Volume, Muted)
    friend bool operator==(const SoundSettings&, const SoundSettings&) = default;
};

// Shares no member with SoundSettings, which makes it a reader for which the whole saved file is
// unknown.
struct Other {
    int Count = 0;
    RW_FIELD_TABLE(Other, Count)
};

class FeedbackSaveTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        previous_ = engine::PersistentData::Folder();
        // The data folder sits one level below the root that Files() walks. A file that escaped
        // through a folder named ".." would land in the root and still be listed.
        engine::PersistentData::SetFolder(root() / "data");
    }
    // Runs before the members are destroyed, so the global folder stops pointing below root_ while
    // root_ still exists.
    void TearDown() override { engine::PersistentData::SetFolder(previous_); }
    const fs::path& root() const { return root_.path(); }
    // Spelled out by hand, so that PathOf can be checked against it.
    fs::path File() const { return root() / "data" / "SoundSettings" / "settings.json"; }
    // Every file below the test folder, relative to it.
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (auto& entry : fs::recursive_directory_iterator(root()))
            if (entry.is_regular_file()) out.push_back(fs::relative(entry.path(), root()).string());
        // Directory iteration has no specified order.
        std::sort(out.begin(), out.end());
        return out;
    }
    rwtest::TempFolder root_{"rw-feedback-save"};
    fs::path previous_;
};

TEST_F(FeedbackSaveTest, SavedRecordReadsBackAsItsType) {
    // Three of the values differ from the defaults (false, 0.25 and two names), so a load that
    // returned a default record would fail the comparison.
    SoundSettings settings{false, true, 0.25f, {"ambient", "step"}};
    ASSERT_TRUE(FeedbackSaveService::Save("SoundSettings", "settings.json", settings));
    EXPECT_TRUE(fs::exists(File()));
    EXPECT_TRUE(FeedbackSaveService::Exists("SoundSettings", "settings.json"));
    auto loaded = FeedbackSaveService::Load<SoundSettings>("SoundSettings", "settings.json");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, settings);
    EXPECT_EQ(FeedbackSaveService::PathOf("SoundSettings", "settings.json"), File());
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(FeedbackSaveTest, MissingFileIsNoneWithoutAnError) {
    EXPECT_FALSE(FeedbackSaveService::Load<SoundSettings>("SoundSettings", "settings.json"));
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(FeedbackSaveTest, DeleteRemovesTheFileAndItsBackup) {
    ASSERT_TRUE(FeedbackSaveService::Save("SoundSettings", "settings.json", SoundSettings{}));
    // The second save is what leaves a backup beside the file, giving Delete two files to remove.
    ASSERT_TRUE(FeedbackSaveService::Save("SoundSettings", "settings.json", SoundSettings{}));
    EXPECT_TRUE(FeedbackSaveService::Delete("SoundSettings", "settings.json"));
    EXPECT_FALSE(FeedbackSaveService::Load<SoundSettings>("SoundSettings", "settings.json"));
    // Files() lists regular files only, so an empty folder left behind would not fail this.
    EXPECT_THAT(Files(), ::testing::IsEmpty());
    EXPECT_TRUE(FeedbackSaveService::Delete("SoundSettings", "settings.json")) << "nothing left";
}

TEST_F(FeedbackSaveTest, UnreadableFileIsMovedAsideAndTheBackupUsed) {
    // Differs from the default record in SfxOn and Volume. The default record is saved second, so
    // the loaded value reveals whether it came from the backup.
    SoundSettings first{true, false, 0.5f, {}};
    ASSERT_TRUE(FeedbackSaveService::Save("SoundSettings", "settings.json", first));
    ASSERT_TRUE(FeedbackSaveService::Save("SoundSettings", "settings.json", SoundSettings{}));
    // The temporary stream closes at the end of the statement, so the broken text is on disk
    // before Load reads it.
    std::ofstream(File(), std::ios::trunc) << "{not json";
    auto loaded = FeedbackSaveService::Load<SoundSettings>("SoundSettings", "settings.json");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, first);
    // The load succeeds through the backup, but the damage is still reported once.
    EXPECT_EQ(log().ErrorCount(), 1u);
    bool kept = false;
    for (const auto& f : Files())
        kept = kept || f.find("corrupt") != std::string::npos;
    EXPECT_TRUE(kept) << "the unreadable file is kept for inspection";
}

TEST_F(FeedbackSaveTest, FileOfAnotherShapeIsNoneAndLeftAlone) {
    ASSERT_TRUE(FeedbackSaveService::Save("SoundSettings", "settings.json", SoundSettings{}));
    EXPECT_TRUE(FeedbackSaveService::Load<Other>("SoundSettings", "settings.json"))
        << "the reader is liberal: unknown members are ignored";
    // Valid JSON with a number where a bool belongs. Unlike text that cannot be parsed, this
    // leaves the file in its place.
    std::ofstream(File(), std::ios::trunc) << R"({"MusicOn": 3})";
    EXPECT_FALSE(FeedbackSaveService::Load<SoundSettings>("SoundSettings", "settings.json"));
    // The count covers the whole test, so it also shows that reading the record as Other logged
    // nothing.
    EXPECT_EQ(log().ErrorCount(), 1u);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "MusicOn"));
    EXPECT_TRUE(fs::exists(File()));
}

// The label becomes part of the test name, so it must be unique and made of letters and digits, as
// in Save/RefusedNames.TouchNothingAndReportOnce/EmptyFolder.
struct NameCase {
    const char* label;
    const char* folder;
    const char* file;
};

class RefusedNames : public FeedbackSaveTest, public ::testing::WithParamInterface<NameCase> {};

// All four calls must refuse the name and log one error each: the count is 1 after Save and 4 once
// Load, Delete and PathOf have run.
TEST_P(RefusedNames, TouchNothingAndReportOnce) {
    const auto& c = GetParam();
    EXPECT_FALSE(FeedbackSaveService::Save(c.folder, c.file, SoundSettings{}));
    EXPECT_EQ(log().ErrorCount(), 1u);
    EXPECT_FALSE(FeedbackSaveService::Load<SoundSettings>(c.folder, c.file));
    EXPECT_FALSE(FeedbackSaveService::Delete(c.folder, c.file));
    EXPECT_FALSE(FeedbackSaveService::PathOf(c.folder, c.file));
    EXPECT_EQ(log().ErrorCount(), 4u);
    EXPECT_THAT(Files(), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Save, RefusedNames,
    ::testing::Values(
        NameCase{"EmptyFolder", "", "a.json"}, NameCase{"EmptyFile", "SoundSettings", ""},
        NameCase{"ParentFolder", "..", "a.json"}, NameCase{"CurrentFolder", ".", "a.json"},
        NameCase{"SlashInFolder", "a/b", "a.json"},
        NameCase{"ParentInFile", "SoundSettings", "../a"},
        NameCase{"Backslash", "SoundSettings", "x\\y"},
        NameCase{"DriveColon", "SoundSettings", "C:a.json"},
        NameCase{"DoubleDot", "SoundSettings", "a..json"},
        NameCase{"AbsoluteFolder", "/etc", "passwd"},
        NameCase{"LineBreak", "SoundSettings", "line\nbreak"},
        NameCase{"DelCharacter", "SoundSettings", "a\x7f"},
        NameCase{"AnotherRecordsTemporary", "SoundSettings", "settings.json.tmp"},
        NameCase{"AnotherRecordsBackup", "SoundSettings", "settings.json.bak"},
        NameCase{"AnotherRecordsBackupInProgress", "SoundSettings", "settings.json.bak.tmp"},
        NameCase{"AnotherRecordsCorruptFile", "SoundSettings",
                 "settings.json.corrupt-20261226T035500Z"}),
    [](const auto& info) { return std::string(info.param.label); });

// Counterpart of the refused side-file names. "bak" and "tmp" have no name before the suffix,
// "a.bak.json" ends in something else, "a.tmpl" only begins like .tmp, and "a.corrupt" lacks the
// dash and time stamp.
TEST_F(FeedbackSaveTest, NamesThatOnlyLookLikeSideFilesAreRecords) {
    for (const char* file : {"bak", "a.bak.json", "tmp", "a.tmpl", "corrupt", "a.corrupt"}) {
        // Names the file in a failure message, since all six share the same assertions.
        SCOPED_TRACE(file);
        EXPECT_TRUE(FeedbackSaveService::Save("SoundSettings", file, SoundSettings{}));
        EXPECT_TRUE(FeedbackSaveService::Load<SoundSettings>("SoundSettings", file));
    }
    EXPECT_EQ(log().ErrorCount(), 0u);
}

}  // namespace
