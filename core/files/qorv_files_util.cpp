/*
 * Reads, writes, copies, lists and deletes files and folders below the data folder. Operations
 * turn their path into an absolute one with QorvPathUtil::Resolve, which logs a refusal itself, so
 * they simply return when it gives none. Those that write then create the missing parent folders
 * before acting. Failures leave as filesystem_error: the std::filesystem calls used for the work
 * throw it themselves, and Fail and FailFromErrno raise the same type for stream and argument
 * errors.
 */
#include "core/files/qorv_files_util.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "core/files/qorv_path_util.h"
#include "engine/base/log.h"

namespace Qorv::QorvCore::Scripts::QorvUtilities {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

[[noreturn]] void Fail(const std::string& what, const fs::path& path, std::errc code) {
    throw fs::filesystem_error(what, path, std::make_error_code(code));
}

[[noreturn]] void FailFromErrno(const std::string& what, const fs::path& path) {
    // A stream can fail without setting errno, and code 0 would read as success, so EIO stands in.
    const int error = errno != 0 ? errno : EIO;
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// Replaces the file's content; `path` is absolute and its folder exists.
void WriteBytes(const fs::path& path, std::string_view bytes) {
    if (fs::is_directory(path)) Fail("cannot write a folder", path, std::errc::is_a_directory);
    // Cleared so that FailFromErrno does not report a stale error from some earlier call.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) FailFromErrno("cannot open the file for writing", path);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so an error such as a full disk may appear only here.
    // Leaving it to the destructor would lose that error.
    out.close();
    if (!out) FailFromErrno("cannot write the file", path);
}

// Compares what is on disk, not the spelling, so two names linked to one file count as the same. A
// missing `b` or a failed check gives false.
bool SameExistingEntry(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::exists(b, ec) && fs::equivalent(a, b, ec);
}

std::string WithoutTrailingSlash(std::string text) {
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// `absolute` (a path below the data folder) relative to it, for the checks of QorvPathUtil.
std::string RelativeToBase(const fs::path& absolute) {
    return absolute.lexically_relative(QorvPathUtil::BasePath()).generic_string();
}

bool IsBaseFolder(const fs::path& absolute) {
    const std::string base = QorvPathUtil::BasePath();
    // The text test catches spellings such as "", "/" and ".", which normalise to the base; the
    // disk test catches another name for it, such as a link.
    return WithoutTrailingSlash(absolute.lexically_normal().generic_string()) == base ||
           SameExistingEntry(absolute, base);
}

}  // namespace

std::string QorvFilesUtil::FixRelativePath(std::string_view path, bool createFolders) {
    std::string fixed = QorvPathUtil::FixRelativePath(path);
    // Uses the normalised form, so "/a/b" creates "a" and not a folder for the empty prefix before
    // the first slash.
    if (createFolders) CreatePathFolders(fixed);
    return fixed;
}

// Creates the base and each parent but not the last segment: "a/b/c.txt" makes "a" and then "a/b".
// The shortest-first order matters because create_directory makes a single level.
void QorvFilesUtil::CreatePathFolders(std::string_view path) {
    if (!QorvPathUtil::Resolve(path)) return;
    fs::create_directories(QorvPathUtil::BasePath());
    for (const std::string& folder : QorvPathUtil::GetDirectoriesOutOfPath(path)) {
        const fs::path absolute = QorvPathUtil::BasePath() + "/" + folder;
        if (!fs::is_directory(absolute)) fs::create_directory(absolute);
    }
}

// Empties a file that already exists, since Write truncates.
void QorvFilesUtil::CreateFile(std::string_view path) {
    Write(path, {});
}

void QorvFilesUtil::Write(std::string_view path, std::string_view contents) {
    auto absolute = QorvPathUtil::Resolve(path);
    if (!absolute) return;
    // Called for the folders it creates; the result is not needed. It runs after Resolve, so a
    // refused path creates nothing.
    FixRelativePath(path, true);
    WriteBytes(*absolute, contents);
}

// Builds the whole text before writing; an empty list gives an empty file.
void QorvFilesUtil::WriteAllLines(std::string_view path, const std::vector<std::string>& contents) {
    std::string text;
    for (const std::string& line : contents) {
        text += line;
        text += '\n';
    }
    Write(path, text);
}

std::string QorvFilesUtil::Read(std::string_view path) {
    auto absolute = QorvPathUtil::Resolve(path);
    if (!absolute || !fs::exists(*absolute)) return {};
    // Tested up front because on POSIX systems opening a folder for reading can succeed, with the
    // failure showing only at the read.
    if (fs::is_directory(*absolute))
        Fail("cannot read a folder", *absolute, std::errc::is_a_directory);
    errno = 0;
    std::ifstream in(*absolute, std::ios::binary);
    if (!in) FailFromErrno("cannot open the file for reading", *absolute);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) FailFromErrno("cannot read the file", *absolute);
    if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
    return text;
}

// Works on the text from Read, so a refused or missing file gives no lines. "a\r\nb\n\nc" gives
// "a", "b", "" and "c".
std::vector<std::string> QorvFilesUtil::ReadAllLines(std::string_view path) {
    const std::string text = Read(path);
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(std::move(line));
            // A moved-from string has unspecified content, so it is emptied before the next line
            // is collected.
            line.clear();
            // Steps over the "\n" of a "\r\n" pair, which would otherwise add an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    // Adds a last line that has no line break; text ending in a break gets no extra empty line, so
    // WriteAllLines output reads back with the same count.
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

void QorvFilesUtil::DeleteFile(std::string_view path) {
    auto absolute = QorvPathUtil::Resolve(path);
    // A folder at this path is left alone. For a link to a file, remove takes the link and not its
    // target.
    if (absolute && fs::is_regular_file(*absolute)) fs::remove(*absolute);
}

bool QorvFilesUtil::IsFileExists(std::string_view path) {
    return QorvPathUtil::IsFileExists(path);
}

bool QorvFilesUtil::IsDirectoryExists(std::string_view path) {
    return QorvPathUtil::IsDirectoryExists(path);
}

void QorvFilesUtil::CopyFile(std::string_view srcPath, std::string_view destPath) {
    auto source = QorvPathUtil::Resolve(srcPath);
    auto destination = QorvPathUtil::Resolve(destPath);
    if (!source || !destination || !fs::is_regular_file(*source)) return;
    // copy_file treats one file under two names as an error, so this case ends quietly here. The
    // path test also works when neither exists on disk.
    if (*source == *destination || SameExistingEntry(*source, *destination)) return;
    FixRelativePath(srcPath, false);
    FixRelativePath(destPath, true);
    fs::copy_file(*source, *destination, fs::copy_options::overwrite_existing);
}

void QorvFilesUtil::CreateDirectory(std::string_view path) {
    auto absolute = QorvPathUtil::Resolve(path);
    if (!absolute) return;
    FixRelativePath(path, true);
    // An existing folder is not an error for create_directory, so repeated calls are harmless.
    fs::create_directory(*absolute);
}

void QorvFilesUtil::CopyDirectory(std::string_view srcPath, std::string_view destPath) {
    auto source = QorvPathUtil::Resolve(srcPath);
    auto destination = QorvPathUtil::Resolve(destPath);
    if (!source || !destination) return;
    if (*source == *destination || SameExistingEntry(*source, *destination)) return;
    FixRelativePath(srcPath, true);
    FixRelativePath(destPath, true);

    // The listing first: a destination inside the source must not be walked into.
    std::vector<fs::path> folders;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(*source)) {
        if (entry.is_directory()) {
            folders.push_back(entry.path());
        } else {
            files.push_back(entry.path());
        }
    }
    // Maps a source entry to its place in the destination: with source "a" and destination "b",
    // "a/x/f.txt" becomes "b/x/f.txt".
    auto target = [&](const fs::path& inside) {
        return *destination / inside.lexically_relative(*source);
    };
    // A link found in either tree may lead out of the data folder: then nothing is copied.
    for (const std::vector<fs::path>* entries : {&folders, &files})
        for (const fs::path& entry : *entries)
            if (!QorvPathUtil::Resolve(RelativeToBase(entry)) ||
                !QorvPathUtil::Resolve(RelativeToBase(target(entry))))
                return;
    // Reached once every entry has passed the link check, so a refusal leaves no partial copy
    // behind.
    fs::create_directories(*destination);
    for (const fs::path& folder : folders)
        fs::create_directories(target(folder));
    // Files come after the folders because copy_file does not create missing parents.
    for (const fs::path& file : files)
        fs::copy_file(file, target(file), fs::copy_options::overwrite_existing);
}

void QorvFilesUtil::DeleteDirectory(std::string_view folderPath) {
    auto absolute = QorvPathUtil::Resolve(folderPath);
    if (!absolute) return;
    if (IsBaseFolder(*absolute)) {
        engine::Log::Error("QorvFilesUtil: refused to delete the data folder itself (\"" +
                           std::string(folderPath) + "\")");
        return;
    }
    // remove_all accepts a missing path without an error and would also delete a plain file, so
    // both cases are turned into an exception first.
    if (!fs::is_directory(*absolute))
        Fail("cannot delete a missing folder", *absolute, std::errc::no_such_file_or_directory);
    fs::remove_all(*absolute);
}

std::vector<std::string> QorvFilesUtil::GetDirectories(std::string_view folderPath) {
    auto absolute = QorvPathUtil::Resolve(folderPath);
    if (!absolute) return {};
    // Resolving "" gives the base with a trailing slash; stripping it avoids a double slash in the
    // results.
    const std::string prefix = WithoutTrailingSlash(absolute->generic_string());
    std::vector<std::string> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(*absolute))
        if (entry.is_directory())
            folders.push_back(prefix + "/" + entry.path().filename().string());
    // directory_iterator gives entries in no specified order.
    std::sort(folders.begin(), folders.end());
    return folders;
}

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities
