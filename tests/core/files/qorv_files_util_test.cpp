/*
 * Checks path helpers and file operations that take paths relative to the persistent data folder,
 * using real files in a temporary directory. The fixture nests the data folder inside a sandbox
 * and points PersistentData at it, so tests can see both what happened inside and whether anything
 * appeared beside it. Path splitting comes first, then reading, writing, copying, deleting and
 * listing. The last three tests add symbolic links: those that resolve inside the data folder are
 * followed, while those that lead out are refused with a logged error and no exception.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/files/qorv_files_util.h"
#include "core/files/qorv_path_util.h"
#include "engine/save/persistent_data.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using Qorv::QorvCore::Scripts::QorvUtilities::QorvFilesUtil;
using Qorv::QorvCore::Scripts::QorvUtilities::QorvPathUtil;
using ::testing::ElementsAre;
namespace fs = std::filesystem;

class FilesUtilTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        fs::create_directories(base_);
        // The data folder is a process-wide setting. TearDown needs the earlier value, or later
        // tests would keep pointing at this temporary folder.
        previous_folder_ = engine::PersistentData::Folder();
        engine::PersistentData::SetFolder(base_);
    }
    void TearDown() override { engine::PersistentData::SetFolder(previous_folder_); }

    // Uses forward slashes on every platform, to match the absolute paths the helpers return.
    std::string Base() const { return base_.generic_string(); }
    // Reads through the standard library and not QorvFilesUtil, so writes are checked
    // independently. Binary mode keeps line ends as they are on disk.
    std::string Contents(const fs::path& absolute) const {
        std::ifstream in(absolute, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    size_t FilesUnder(const fs::path& folder) const {
        size_t n = 0;
        std::error_code unreadable_link;
        // Passing an error code makes a link that cannot be resolved, such as one pointing at
        // itself, count as 0 where the other overload would throw. Links to regular files count as
        // files, but the iterator does not descend into linked folders by default.
        for (const auto& e : fs::recursive_directory_iterator(folder))
            n += e.is_regular_file(unreadable_link);
        return n;
    }

    // Declaration order matters: sandbox_ is built from folder_ and base_ from sandbox_, and
    // members are initialised from top to bottom.
    rwtest::TempFolder folder_{"rw-core-files"};
    // The data folder's parent: anything written here escaped.
    const fs::path sandbox_ = folder_.path();
    const fs::path base_ = sandbox_ / "data";
    fs::path previous_folder_;
};

TEST_F(FilesUtilTest, PathNormalisingAndSplitting) {
    EXPECT_EQ(QorvPathUtil::FixRelativePath("/a/b/"), "a/b");
    EXPECT_EQ(QorvPathUtil::FixRelativePath("//a"), "/a") << "only one leading slash goes";
    EXPECT_EQ(QorvPathUtil::ConvertRelativeToAbsolutePath("/a/b/"),
              QorvPathUtil::ConvertRelativeToAbsolutePath("a/b"));
    EXPECT_EQ(QorvPathUtil::ConvertRelativeToAbsolutePath("a/b"), Base() + "/a/b");

    // Ancestors come outermost first and the last part is left out. With a leading slash the text
    // before it is empty, so the first entry is an empty string.
    EXPECT_THAT(QorvPathUtil::GetDirectoriesOutOfPath("a/b/c.txt"), ElementsAre("a", "a/b"));
    EXPECT_THAT(QorvPathUtil::GetDirectoriesOutOfPath("file"), ElementsAre());
    EXPECT_THAT(QorvPathUtil::GetDirectoriesOutOfPath("/a/b"), ElementsAre("", "/a"));

    struct Case {
        std::string path, extension, name, stem, directory;
    };
    // The last dot of the file name starts the extension, so c.tar.gz gives .gz and the stem
    // c.tar. A name whose only dot comes first is all extension with an empty stem, while a
    // trailing dot is no extension and stays in the stem. Dots in folder names do not count, as
    // a.d/file shows.
    const std::vector<Case> cases = {
        {"a/b/c.txt", ".txt", "c.txt", "c", "a/b"},
        {"c.tar.gz", ".gz", "c.tar.gz", "c.tar", ""},
        {"a/.hidden", ".hidden", ".hidden", "", "a"},
        {"a/file.", "", "file.", "file.", "a"},
        {"/x", "", "x", "x", "/"},
        {"a.d/file", "", "file", "file", "a.d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(QorvPathUtil::GetExtension(c.path), c.extension);
        EXPECT_EQ(QorvPathUtil::GetFileName(c.path), c.name);
        EXPECT_EQ(QorvPathUtil::GetFileNameWithoutExtension(c.path), c.stem);
        EXPECT_EQ(QorvPathUtil::GetDirectoryPath(c.path), c.directory);
    }
    // The last part is returned whether or not slashes surround the path.
    EXPECT_EQ(QorvPathUtil::GetPathDirectoryName("/levels/forest/"), "forest");
    EXPECT_EQ(QorvPathUtil::GetPathDirectoryName("levels"), "levels");
}

TEST_F(FilesUtilTest, WriteCreatesParentFoldersAndReadsBack) {
    // Write itself has to create a and a/b. The non-ASCII text shows that its bytes come back
    // unchanged.
    QorvFilesUtil::Write("a/b/c.txt", "привет\n");
    EXPECT_TRUE(fs::is_directory(base_ / "a"));
    EXPECT_TRUE(fs::is_directory(base_ / "a/b"));
    EXPECT_TRUE(QorvFilesUtil::IsFileExists("/a/b/c.txt"));
    EXPECT_TRUE(QorvFilesUtil::IsDirectoryExists("a/b/"));
    EXPECT_FALSE(QorvFilesUtil::IsFileExists("a/b"));
    EXPECT_EQ(QorvFilesUtil::Read("a/b/c.txt"), "привет\n");

    // Every line ends in a newline, the last one too, and the empty string becomes an empty line.
    // Reading back gives three entries, so the final newline does not add a fourth.
    QorvFilesUtil::WriteAllLines("lines.txt", {"one", "", "three"});
    EXPECT_EQ(Contents(base_ / "lines.txt"), "one\n\nthree\n");
    EXPECT_THAT(QorvFilesUtil::ReadAllLines("lines.txt"), ElementsAre("one", "", "three"));

    QorvFilesUtil::CreateFile("lines.txt");
    EXPECT_EQ(Contents(base_ / "lines.txt"), "") << "an existing file is emptied";
}

TEST_F(FilesUtilTest, ReadingHandlesMissingFilesMarksAndLineEnds) {
    EXPECT_EQ(QorvFilesUtil::Read("missing.txt"), "");
    EXPECT_THAT(QorvFilesUtil::ReadAllLines("missing.txt"), ElementsAre());
    // Binary mode stores the byte-order mark and the mixed line ends exactly as given. CRLF counts
    // as one line end, or an empty entry would follow "one"; a lone CR ends a line as well.
    std::ofstream(base_ / "win.txt", std::ios::binary) << "\xEF\xBB\xBFone\r\ntwo\rthree";
    EXPECT_THAT(QorvFilesUtil::ReadAllLines("win.txt"), ElementsAre("one", "two", "three"));
    EXPECT_EQ(QorvFilesUtil::Read("win.txt").rfind("one", 0), 0u) << "the byte-order mark goes";

    fs::create_directories(base_ / "folder");
    // A folder where a file is expected throws, unlike a missing file, which reads as empty.
    EXPECT_THROW(QorvFilesUtil::Read("folder"), fs::filesystem_error);
    EXPECT_THROW(QorvFilesUtil::Write("folder", "x"), fs::filesystem_error);
}

TEST_F(FilesUtilTest, CopyFileOntoItselfKeepsTheContent) {
    QorvFilesUtil::Write("x.txt", "keep me");
    // These are four spellings of one file. Opening the destination for writing would empty the
    // source before it was read, so the copy must recognise each as the same file.
    for (const char* same : {"x.txt", "/x.txt", "x.txt/", "./x.txt"}) {
        QorvFilesUtil::CopyFile("x.txt", same);
        EXPECT_EQ(QorvFilesUtil::Read("x.txt"), "keep me") << same;
    }
    QorvFilesUtil::CopyFile("x.txt", "copies/y.txt");
    EXPECT_EQ(QorvFilesUtil::Read("copies/y.txt"), "keep me");
    QorvFilesUtil::Write("x.txt", "newer");
    QorvFilesUtil::CopyFile("x.txt", "copies/y.txt");
    EXPECT_EQ(QorvFilesUtil::Read("copies/y.txt"), "newer") << "replaces the destination";

    // A missing source neither throws nor leaves an empty destination behind.
    QorvFilesUtil::CopyFile("absent.txt", "z.txt");
    EXPECT_FALSE(QorvFilesUtil::IsFileExists("z.txt"));
}

TEST_F(FilesUtilTest, DeleteFileAndDirectory) {
    QorvFilesUtil::Write("f/a.txt", "a");
    QorvFilesUtil::DeleteFile("f/a.txt");
    QorvFilesUtil::DeleteFile("f/a.txt");  // already gone: nothing happens
    EXPECT_FALSE(QorvFilesUtil::IsFileExists("f/a.txt"));

    QorvFilesUtil::Write("tree/x/y.txt", "y");
    QorvFilesUtil::DeleteDirectory("tree");
    EXPECT_FALSE(QorvFilesUtil::IsDirectoryExists("tree"));
    // Deleting a folder that is already gone throws, whereas deleting a missing file does nothing.
    EXPECT_THROW(QorvFilesUtil::DeleteDirectory("tree"), fs::filesystem_error);

    QorvFilesUtil::Write("kept.txt", "k");
    // All three spell the data folder itself. Each call is refused with one logged error, and
    // kept.txt shows that the contents survive.
    for (const char* base : {"", "/", "."}) {
        log().Clear();
        QorvFilesUtil::DeleteDirectory(base);
        EXPECT_EQ(log().ErrorCount(), 1u) << "'" << base << "'";
    }
    EXPECT_TRUE(QorvFilesUtil::IsFileExists("kept.txt"));
}

TEST_F(FilesUtilTest, CreateAndListDirectories) {
    QorvFilesUtil::CreateDirectory("saves/slot2");
    QorvFilesUtil::CreateDirectory("saves/slot1/");
    QorvFilesUtil::Write("saves/readme.txt", "r");
    // Results are absolute paths ordered by name, though slot2 was created first, and the plain
    // file is left out.
    EXPECT_THAT(QorvFilesUtil::GetDirectories("saves"),
                ElementsAre(Base() + "/saves/slot1", Base() + "/saves/slot2"));
    EXPECT_THROW(QorvFilesUtil::GetDirectories("nothing"), fs::filesystem_error);
}

TEST_F(FilesUtilTest, CopyDirectoryCopiesTheTreeIntoAMissingDestination) {
    QorvFilesUtil::Write("flat/a.txt", "a");
    QorvFilesUtil::Write("flat/b.txt", "b");
    QorvFilesUtil::CopyDirectory("flat", "backup/flat");
    EXPECT_EQ(QorvFilesUtil::Read("backup/flat/a.txt"), "a");
    EXPECT_EQ(QorvFilesUtil::Read("backup/flat/b.txt"), "b");

    // The empty folder checks that the copy recreates folders and not just the files in them.
    QorvFilesUtil::CreateDirectory("deep/empty");
    QorvFilesUtil::Write("deep/x/y/z.txt", "z");
    QorvFilesUtil::CopyDirectory("deep", "deep/inner");  // into itself: one level, no recursion
    EXPECT_TRUE(QorvFilesUtil::IsDirectoryExists("deep/inner/empty"));
    EXPECT_EQ(QorvFilesUtil::Read("deep/inner/x/y/z.txt"), "z");
    // This folder would exist if the copy had walked into its own destination.
    EXPECT_FALSE(QorvFilesUtil::IsDirectoryExists("deep/inner/inner"));

    EXPECT_THROW(QorvFilesUtil::CopyDirectory("absent", "elsewhere"), fs::filesystem_error);
}

// Runs each listed operation on each path, 16 by 11 combinations. A refusal means at least one
// logged error, no exception, and an empty or false result where there is one. The disk is
// inspected afterwards, since a logged error alone does not prove that nothing was touched.
TEST_F(FilesUtilTest, PathsLeavingTheDataFolderAreRefusedEverywhere) {
    std::ofstream(sandbox_ / "outside.txt") << "secret";
    fs::create_directories(sandbox_ / "victim");
    std::ofstream(sandbox_ / "victim/file.txt") << "v";
    // Links inside the data folder that lead out of it, whatever the text of the path says.
    fs::create_directory_symlink(sandbox_ / "victim", base_ / "out");
    fs::create_symlink(sandbox_ / "outside.txt", base_ / "leak.txt");
    // A relative target is resolved from the link's own folder, so this names a file in the
    // sandbox that does not exist yet. Writing through the link would create it there.
    fs::create_symlink("../created.txt", base_ / "dangling");
    fs::create_directories(base_ / "inner");
    // Takes two hops: the chain leads to leak.txt inside the data folder, which is itself a link
    // to the outside.
    fs::create_symlink("../leak.txt", base_ / "inner/chain");
    fs::create_symlink("loop", base_ / "loop");
    // The second path goes down one level and up two. The explicit length 3 keeps the embedded
    // zero byte, where the string would otherwise end after "a". The path with new/deeper.txt has
    // parts that do not exist yet below a link, so the link must be noticed before they are
    // created.
    const std::vector<std::string> escapes = {"../outside.txt",
                                              "a/../../outside.txt",
                                              "..",
                                              std::string("a\0b", 3),
                                              "out",
                                              "out/file.txt",
                                              "/out/new/deeper.txt",
                                              "leak.txt",
                                              "dangling",
                                              "inner/chain",
                                              "loop"};
    // Copies appear twice, once for each side. The other side is an ordinary inner path, so a
    // refusal has to come from the path under test.
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> ops = {
        {"Write", [](const std::string& p) { QorvFilesUtil::Write(p, "x"); }},
        {"WriteAllLines", [](const std::string& p) { QorvFilesUtil::WriteAllLines(p, {"x"}); }},
        {"CreateFile", [](const std::string& p) { QorvFilesUtil::CreateFile(p); }},
        {"CreatePathFolders", [](const std::string& p) { QorvFilesUtil::CreatePathFolders(p); }},
        {"CreateDirectory", [](const std::string& p) { QorvFilesUtil::CreateDirectory(p); }},
        {"Read", [](const std::string& p) { EXPECT_EQ(QorvFilesUtil::Read(p), ""); }},
        {"ReadAllLines",
         [](const std::string& p) { EXPECT_TRUE(QorvFilesUtil::ReadAllLines(p).empty()); }},
        {"IsFileExists",
         [](const std::string& p) { EXPECT_FALSE(QorvFilesUtil::IsFileExists(p)); }},
        {"IsDirectoryExists",
         [](const std::string& p) { EXPECT_FALSE(QorvPathUtil::IsDirectoryExists(p)); }},
        {"GetDirectories",
         [](const std::string& p) { EXPECT_TRUE(QorvFilesUtil::GetDirectories(p).empty()); }},
        {"DeleteFile", [](const std::string& p) { QorvFilesUtil::DeleteFile(p); }},
        {"DeleteDirectory", [](const std::string& p) { QorvFilesUtil::DeleteDirectory(p); }},
        {"CopyFile to", [](const std::string& p) { QorvFilesUtil::CopyFile("in.txt", p); }},
        {"CopyFile from", [](const std::string& p) { QorvFilesUtil::CopyFile(p, "stolen.txt"); }},
        {"CopyDirectory to", [](const std::string& p) { QorvFilesUtil::CopyDirectory("dir", p); }},
        {"CopyDirectory from",
         [](const std::string& p) { QorvFilesUtil::CopyDirectory(p, "loot"); }},
    };
    QorvFilesUtil::Write("in.txt", "inside");
    QorvFilesUtil::Write("dir/d.txt", "d");
    // Counted once the links and copy sources are in place, so a later difference comes from the
    // operations. Removing leak.txt would lower the count too, because a link to a regular file is
    // counted.
    const size_t files_inside = FilesUnder(base_);
    for (const auto& [name, op] : ops) {
        for (const std::string& escape : escapes) {
            SCOPED_TRACE(std::string(name) + " " + escape);
            log().Clear();
            EXPECT_NO_THROW(op(escape));
            EXPECT_GE(log().ErrorCount(), 1u);
        }
    }
    EXPECT_EQ(Contents(sandbox_ / "outside.txt"), "secret");
    EXPECT_EQ(Contents(sandbox_ / "victim/file.txt"), "v");
    EXPECT_EQ(FilesUnder(sandbox_ / "victim"), 1u) << "nothing was written through a link";
    EXPECT_EQ(FilesUnder(base_), files_inside) << "nothing was copied in from outside";
    // Apart from the data folder the sandbox holds outside.txt and victim. A file created through
    // the dangling link would make it three.
    size_t entries_beside_base = 0;
    for (const auto& e : fs::directory_iterator(sandbox_))
        entries_beside_base += e.path() != base_;
    EXPECT_EQ(entries_beside_base, 2u) << "nothing new next to the data folder";
}

TEST_F(FilesUtilTest, LinksInEitherTreeStopCopyDirectory) {
    std::ofstream(sandbox_ / "outside.txt") << "secret";
    fs::create_directories(sandbox_ / "victim");
    QorvFilesUtil::Write("src/a/f.txt", "f");
    // One outward link refuses the whole copy. The ordinary a/f.txt does not arrive either, so the
    // tree is checked before copying starts.
    fs::create_symlink(sandbox_ / "outside.txt", base_ / "src/leak.txt");
    QorvFilesUtil::CopyDirectory("src", "copy");
    EXPECT_EQ(log().ErrorCount(), 1u);
    EXPECT_FALSE(fs::exists(base_ / "copy/a/f.txt")) << "nothing is copied";

    fs::remove(base_ / "src/leak.txt");
    fs::create_directories(base_ / "dest");
    // The source now has no links, but src/a/f.txt would land in dest/a, which leads to victim.
    // The destination tree therefore has to be checked as well.
    fs::create_directory_symlink(sandbox_ / "victim", base_ / "dest/a");
    log().Clear();
    QorvFilesUtil::CopyDirectory("src", "dest");
    EXPECT_EQ(log().ErrorCount(), 1u);
    EXPECT_TRUE(fs::is_empty(sandbox_ / "victim"));
}

TEST_F(FilesUtilTest, LinksThatStayInsideAreFollowed) {
    QorvFilesUtil::Write("real/f.txt", "f");
    // The target is relative to the link's folder, so it means real inside the data folder.
    fs::create_directory_symlink("real", base_ / "alias");
    fs::create_symlink("real/f.txt", base_ / "f-link.txt");
    // Writing through the alias must reach the real folder, which the next check reads directly.
    QorvFilesUtil::Write("alias/g.txt", "g");
    EXPECT_EQ(Contents(base_ / "real/g.txt"), "g");
    EXPECT_EQ(QorvFilesUtil::Read("f-link.txt"), "f");
    // Here the root of the source is itself a link, and the files behind it are copied.
    QorvFilesUtil::CopyDirectory("alias", "copy");
    EXPECT_EQ(QorvFilesUtil::Read("copy/g.txt"), "g");
    EXPECT_EQ(log().ErrorCount(), 0u);
}

}  // namespace
