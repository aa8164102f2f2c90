/*
 * Builds paths below one process-wide root and reads files whole. PathOf joins a name only after
 * IsValidName accepts it, while ReadFile and Exists take their path as given. A new root affects
 * later calls only; strings already returned by value keep the old one.
 */
#include "engine/data/content.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::string& RootPath() {
    static std::string root = "content";
    return root;
}

std::string_view Subfolder(ContentKind kind) {
    switch (kind) {
        case ContentKind::Asset: return "assets";
        case ContentKind::Template: return "templates";
        case ContentKind::Scene: return "scenes";
    }
    return "assets";
}

}  // namespace

void Content::SetRoot(std::string path) {
    // "data//" becomes "data", but a lone "/" keeps its slash; an empty path restores the default.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    RootPath() = path.empty() ? "content" : std::move(path);
}

const std::string& Content::Root() {
    return RootPath();
}

std::string Content::ProjectFile() {
    return Root() + "/project.json";
}

std::string Content::FolderOf(ContentKind kind) {
    return Root() + "/" + std::string(Subfolder(kind));
}

bool Content::IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and count
    // as control characters.
    for (char c : name)
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == '\x7f') return false;
    size_t start = 0;
    // For "a/b", start goes 0, 2, 4 and the loop ends past size 3; "a//b" fails on its empty
    // middle part.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Content::PathOf(ContentKind kind, std::string_view name) {
    if (!IsValidName(name)) return std::nullopt;
    return FolderOf(kind) + "/" + std::string(name) + ".json";
}

std::optional<std::string> Content::ReadFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    // An empty file sets failbit on `bytes`, not on `in`, so it yields an empty string, not none.
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(bytes).str();
}

bool Content::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace engine
