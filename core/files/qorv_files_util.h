#pragma once
// Files and folders by paths relative to the application's data folder (see qorv_path_util.h
// for normal form, absolute paths, parent folders and the refusal of paths that leave the data
// folder: a refused path writes one error line and does nothing, reads give empty results).
//
// Writes normalise their path and create its missing parent folders first (the data folder
// itself too, when it does not exist yet). Text is UTF-8; writes add no byte-order mark, reads
// drop one. WriteAllLines ends every line with "\n"; ReadAllLines splits at "\n", "\r\n" and
// "\r".
//
// - Read / ReadAllLines of a missing file give "" / no lines; DeleteFile and CopyFile of a
//   missing source do nothing.
// - CopyFile does nothing when source and destination name the same file ("a", "/a" and "a/"
//   included); otherwise it replaces an existing destination file.
// - CopyDirectory copies every subfolder and file of the source, at any depth, into the
//   destination (created when missing), replacing existing files. The source's listing is taken
//   before anything is copied, so a destination inside the source is not copied into itself.
//   Source and destination naming the same folder: nothing is done. When an entry of either tree
//   is reached through a symbolic link that leads out of the data folder, nothing is copied
//   (one error line).
// - DeleteDirectory deletes a folder with everything in it; it refuses the data folder itself
//   (an error line, nothing deleted).
// - GetDirectories gives the absolute paths of the folder's direct subfolders, in name order.
// - Every other file-system failure (a missing folder for DeleteDirectory, GetDirectories or
//   CopyDirectory's source, access denied, a full disk, a folder where a file is expected) is
//   thrown to the caller as std::filesystem::filesystem_error.
#include <string>
#include <string_view>
#include <vector>

namespace Qorv::QorvCore::Scripts::QorvUtilities {

class QorvFilesUtil {
public:
    static std::string FixRelativePath(std::string_view path, bool createFolders);
    static void CreatePathFolders(std::string_view path);
    static void CreateFile(std::string_view path);
    static void Write(std::string_view path, std::string_view contents);
    static void WriteAllLines(std::string_view path, const std::vector<std::string>& contents);
    static std::string Read(std::string_view path);
    static std::vector<std::string> ReadAllLines(std::string_view path);
    static void DeleteFile(std::string_view path);
    static bool IsFileExists(std::string_view path);
    static bool IsDirectoryExists(std::string_view path);
    static void CopyFile(std::string_view srcPath, std::string_view destPath);
    static void CreateDirectory(std::string_view path);
    static void CopyDirectory(std::string_view srcPath, std::string_view destPath);
    static void DeleteDirectory(std::string_view folderPath);
    static std::vector<std::string> GetDirectories(std::string_view folderPath);
};

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities
