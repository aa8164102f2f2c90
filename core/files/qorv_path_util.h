#pragma once
// Paths relative to the application's writable data folder (engine::PersistentData::Folder(),
// made absolute).
//
// - A relative path uses "/" as separator; its normal form has no leading and no trailing "/".
//   Normalising removes at most one of each ("//a" keeps one).
// - The absolute path is base + "/" + the normalised path.
// - The parent folders of a path are its prefixes up to each "/", shortest first ("a/b/c" gives
//   "a", "a/b"); the last segment always counts as a file name.
// - Extensions: the part of the last segment from its last ".", when that dot is not the
//   segment's last character ("f.txt" gives ".txt", ".hidden" gives ".hidden", "f." and "f" give
//   "").
//
// Staying inside the data folder: a path that comes from outside input must not reach beyond
// the base. Every operation that touches the file system (IsFileExists, IsDirectoryExists and
// every QorvFilesUtil operation) refuses a path with a ".." segment or a NUL character, and a
// path that passes through a symbolic link leading outside the base (or one that cannot be
// followed: dangling outside, looping): one error line "QorvFilesUtil: refused path \"...\" (it
// must stay inside the data folder)" and no further file system access (the result is false /
// empty). Links that stay inside the base are followed as usual; links above the base and the
// base itself being a link are trusted. The string operations below touch nothing and return
// their results for any path.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Qorv::QorvCore::Scripts::QorvUtilities {

class QorvPathUtil {
public:
    static std::string FixRelativePath(std::string_view path);
    static std::string ConvertRelativeToAbsolutePath(std::string_view relativePath);
    static bool IsFileExists(std::string_view path);
    static bool IsDirectoryExists(std::string_view path);
    static std::string GetExtension(std::string_view filePath);
    static std::string GetFileName(std::string_view filePath);
    static std::string GetFileNameWithoutExtension(std::string_view filePath);
    // The folder part of the path as given: "" without "/", "/" for "/name".
    static std::string GetDirectoryPath(std::string_view path);
    // The parent folders of the path as given (not normalised), shortest first.
    static std::vector<std::string> GetDirectoriesOutOfPath(std::string_view path);
    // The last segment of the normalised path (the whole path when it has no "/").
    static std::string GetPathDirectoryName(std::string_view folderPath);

    // The base folder, absolute, without a trailing "/".
    static std::string BasePath();
    // No ".." segment, no NUL character and no symbolic link on the way that leads outside.
    static bool IsInsideBase(std::string_view relativePath);
    // The absolute path of a path inside the base; none after the error line otherwise.
    static std::optional<std::filesystem::path> Resolve(std::string_view relativePath);
};

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities
