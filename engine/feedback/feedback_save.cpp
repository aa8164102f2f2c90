/*
 * Stores feedback records as files in a named folder under the persistent data folder. Each
 * operation first passes its folder and file names through CheckNames, which logs a refusal and
 * ends the call before the disk is touched. Saving and loading then go through DurableFile, while
 * Exists and Delete work on the paths directly. The service keeps no state between calls, so
 * folder and file together identify a record.
 */
#include "engine/feedback/feedback_save.h"

#include <system_error>

#include "engine/base/log.h"
#include "engine/save/atomic_file.h"
#include "engine/save/persistent_data.h"

namespace engine {
namespace {

// The result is false in every case, so a check can log and fail in one return statement.
bool Refuse(std::string_view name, const char* op, const char* why) {
    Log::Error(std::string("FeedbackSaveService.") + op + ": refused the name \"" +
               std::string(name) + "\" (" + why + ")");
    return false;
}

bool CheckNames(std::string_view folder, std::string_view file, const char* op) {
    for (std::string_view name : {folder, file})
        if (!FeedbackSaveService::IsValidName(name))
            return Refuse(name, op, "folder and file names may not be empty or hold a path");
    // The stricter rule applies to the file name only; a folder may end in ".bak".
    if (!FeedbackSaveService::IsValidFileName(file))
        return Refuse(file, op,
                      "it is the name of another record's temporary, backup or corrupt "
                      "file");
    return true;
}

}  // namespace

bool FeedbackSaveService::IsValidName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would fall under the 0x20
        // test. The cast lets UTF-8 names through and still refuses control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7f) return false;
    }
    // Two dots are refused anywhere in the name, so "a..b" fails as well, while "a.b" passes.
    return name.find("..") == std::string_view::npos;
}

bool FeedbackSaveService::IsValidFileName(std::string_view name) {
    // The first two are tested as endings: "slot.bak" is refused, "slot.bak.json" is not. The
    // corrupt marker is refused at any position, since more text can follow it.
    return IsValidName(name) && !name.ends_with(".tmp") && !name.ends_with(".bak") &&
           name.find(".corrupt-") == std::string_view::npos;
}

std::optional<std::filesystem::path> FeedbackSaveService::PathOf(std::string_view folder,
                                                                 std::string_view file) {
    if (!CheckNames(folder, file, "PathOf")) return std::nullopt;
    return PersistentData::Folder() / std::string(folder) / std::string(file);
}

bool FeedbackSaveService::SaveText(std::string_view folder, std::string_view file,
                                   const std::string& text) {
    if (!CheckNames(folder, file, "Save")) return false;
    DurableFile target(PersistentData::Folder() / std::string(folder), std::string(file));
    return target.Write(text);
}

std::optional<nlohmann::ordered_json> FeedbackSaveService::LoadJson(std::string_view folder,
                                                                    std::string_view file) {
    if (!CheckNames(folder, file, "Load")) return std::nullopt;
    DurableFile source(PersistentData::Folder() / std::string(folder), std::string(file));
    std::optional<nlohmann::ordered_json> parsed;
    const LoadSource from = source.Load([&](std::string_view bytes, std::string& reason) {
        // The last argument turns exceptions off, so malformed text comes back as a discarded
        // value. Only a successful parse fills the result; a file holding just null is valid and
        // yields a JSON null, not nullopt.
        auto json = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (json.is_discarded()) {
            reason = "not JSON";
            return false;
        }
        parsed = std::move(json);
        return true;
    });
    if (from != LoadSource::Current && from != LoadSource::Backup) return std::nullopt;
    return parsed;
}

bool FeedbackSaveService::Exists(std::string_view folder, std::string_view file) {
    if (!CheckNames(folder, file, "Exists")) return false;
    // With an error_code the query does not throw, and a failed one reads as false. Only the
    // record's own path is looked at, so a backup alone does not count.
    std::error_code error;
    return std::filesystem::exists(
        PersistentData::Folder() / std::string(folder) / std::string(file), error);
}

bool FeedbackSaveService::Delete(std::string_view folder, std::string_view file) {
    if (!CheckNames(folder, file, "Delete")) return false;
    const std::filesystem::path base =
        PersistentData::Folder() / std::string(folder) / std::string(file);
    bool ok = true;
    // Each suffix is appended to the file name itself: "slot.json" gives "slot.json.bak", then
    // "slot.json.tmp" and "slot.json.bak.tmp".
    for (const char* suffix : {"", ".bak", ".tmp", ".bak.tmp"}) {
        std::filesystem::path path = base;
        path += suffix;
        std::error_code error;
        std::filesystem::remove(path, error);
        // Removing a file that is not there sets no error, so deleting an absent record succeeds.
        // After a real failure the loop still tries the remaining files and reports false at the
        // end.
        if (error) {
            Log::Error("FeedbackSaveService.Delete: cannot remove " + path.string() + ": " +
                       error.message());
            ok = false;
        }
    }
    return ok;
}

}  // namespace engine
