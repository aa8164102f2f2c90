/*
 * Turns relative paths into absolute ones and takes path strings apart. Resolve is the gate for
 * disk access: IsInsideBase walks the path segment by segment, FollowLinks chases each link met on
 * the way, and an accepted path is then built by ConvertRelativeToAbsolutePath. The remaining
 * functions work on text, and those for file names and extensions share LastSegment and
 * ExtensionDot.
 */
#include "core/files/qorv_path_util.h"

#include <algorithm>
#include <system_error>

#include "engine/base/log.h"
#include "engine/save/persistent_data.h"

namespace Qorv::QorvCore::Scripts::QorvUtilities {
namespace fs = std::filesystem;
namespace {

// Returns a view into the argument, so the caller must keep that string alive while using the
// result.
std::string_view LastSegment(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Position of the extension's dot in `segment`, or npos.
size_t ExtensionDot(std::string_view segment) {
    const size_t dot = segment.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == segment.size()) return std::string_view::npos;
    return dot;
}

// Shows a NUL as a visible \0, since a raw one could cut the message short wherever it is handled
// as a C string.
std::string Printable(std::string_view path) {
    std::string out;
    for (char c : path)
        out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return out;
}

// The base with every symbolic link in it resolved: links above and at the data folder itself
// are the device's own and trusted.
fs::path CanonicalBase() {
    std::error_code ec;
    // weakly_canonical also accepts a folder that does not exist yet; on an error the unresolved
    // base is used.
    fs::path base = fs::weakly_canonical(QorvPathUtil::BasePath(), ec);
    return ec ? fs::path(QorvPathUtil::BasePath()) : base;
}

bool IsWithin(const fs::path& path, const fs::path& base) {
    // Compares whole path elements, not characters, so "/data/app2" is not within "/data/app". The
    // base counts as within itself.
    auto [base_end, _] = std::mismatch(base.begin(), base.end(), path.begin(), path.end());
    return base_end == base.end();
}

// Follows `reached` while it is a symbolic link, to where it finally points; false when any step
// leaves `base`, or the link cannot be read or loops.
bool FollowLinks(const fs::path& base, fs::path& reached) {
    constexpr int kMaxHops = 40;
    std::error_code ec;
    for (int hops = 0; fs::symlink_status(reached, ec).type() == fs::file_type::symlink; ++hops) {
        // Ends a link loop as a refusal instead of running forever.
        if (hops == kMaxHops) return false;
        const fs::path target = fs::read_symlink(reached, ec);
        if (ec) return false;
        // A relative target is read from the link's own folder, while an absolute one replaces
        // that folder. weakly_canonical leaves a link with a missing target unresolved, so the
        // loop may have to go round again.
        reached = fs::weakly_canonical(reached.parent_path() / target, ec);
        if (ec || !IsWithin(reached, base)) return false;
    }
    // Not a link (or missing, or not even inspectable: the operation itself reports that).
    return true;
}

}  // namespace

std::string QorvPathUtil::FixRelativePath(std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // Tests for empty again because "/" has just become "", and back() on an empty view is
    // undefined.
    if (!path.empty() && path.back() == '/') path.remove_suffix(1);
    return std::string(path);
}

std::string QorvPathUtil::BasePath() {
    std::error_code ec;
    fs::path base = fs::absolute(engine::PersistentData::Folder(), ec);
    if (ec) base = engine::PersistentData::Folder();
    std::string text = base.lexically_normal().generic_string();
    // lexically_normal keeps a trailing slash, which would double when callers add "/" and a path.
    // The size test keeps a bare "/".
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// An empty path or "/" gives the base followed by "/", so code that compares or extends the result
// has to allow for that slash.
std::string QorvPathUtil::ConvertRelativeToAbsolutePath(std::string_view relativePath) {
    return BasePath() + "/" + FixRelativePath(relativePath);
}

// Each link is resolved before the next segment is added, so that segment is looked up where the
// link really leads. For "a//./b" the walk visits "a" and "b".
bool QorvPathUtil::IsInsideBase(std::string_view relativePath) {
    if (relativePath.find('\0') != std::string_view::npos) return false;
    const fs::path base = CanonicalBase();
    fs::path reached = base;
    size_t start = 0;
    while (start <= relativePath.size()) {
        size_t end = relativePath.find('/', start);
        if (end == std::string_view::npos) end = relativePath.size();
        const std::string_view part = relativePath.substr(start, end - start);
        start = end + 1;
        // Refused even where the path would end up inside, as in "a/../b".
        if (part == "..") return false;
        if (part.empty() || part == ".") continue;
        reached /= std::string(part);
        if (!FollowLinks(base, reached)) return false;
    }
    return true;
}

std::optional<fs::path> QorvPathUtil::Resolve(std::string_view relativePath) {
    if (!IsInsideBase(relativePath)) {
        engine::Log::Error("QorvFilesUtil: refused path \"" + Printable(relativePath) +
                           "\" (it must stay inside the data folder)");
        return std::nullopt;
    }
    // Keeps the caller's spelling below the base; the link targets found during the check are not
    // put into the result.
    return fs::path(ConvertRelativeToAbsolutePath(relativePath));
}

bool QorvPathUtil::IsFileExists(std::string_view path) {
    auto absolute = Resolve(path);
    // The error_code overload makes a failed check give false instead of throwing.
    std::error_code ec;
    return absolute && fs::is_regular_file(*absolute, ec);
}

bool QorvPathUtil::IsDirectoryExists(std::string_view path) {
    auto absolute = Resolve(path);
    std::error_code ec;
    return absolute && fs::is_directory(*absolute, ec);
}

std::string QorvPathUtil::GetExtension(std::string_view filePath) {
    // Held in a local because `segment` is a view into it.
    const std::string absolute = ConvertRelativeToAbsolutePath(filePath);
    const std::string_view segment = LastSegment(absolute);
    const size_t dot = ExtensionDot(segment);
    return dot == std::string_view::npos ? std::string() : std::string(segment.substr(dot));
}

std::string QorvPathUtil::GetFileName(std::string_view filePath) {
    return std::string(LastSegment(ConvertRelativeToAbsolutePath(filePath)));
}

// Cuts at the last dot: "archive.tar.gz" gives "archive.tar", ".hidden" gives "" and "f." stays
// whole.
std::string QorvPathUtil::GetFileNameWithoutExtension(std::string_view filePath) {
    const std::string name = GetFileName(filePath);
    const size_t dot = ExtensionDot(name);
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// A trailing slash is not removed first, so "a/b/" gives "a/b" while "a/b" gives "a".
std::string QorvPathUtil::GetDirectoryPath(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

// A leading slash adds an empty first entry: "/a/b" gives "" and "/a".
std::vector<std::string> QorvPathUtil::GetDirectoriesOutOfPath(std::string_view path) {
    std::vector<std::string> folders;
    for (size_t slash = path.find('/'); slash != std::string_view::npos;
         slash = path.find('/', slash + 1))
        folders.emplace_back(path.substr(0, slash));
    return folders;
}

std::string QorvPathUtil::GetPathDirectoryName(std::string_view folderPath) {
    // Normalising first makes "a/b/" give "b" rather than an empty name.
    return std::string(LastSegment(FixRelativePath(folderPath)));
}

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities
