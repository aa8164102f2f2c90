#pragma once
// The feedback toolkit's save service: one serializable record (engine/save/json_record.h) per
// file, in "<persistent data folder>/<folder>/<file>" (engine/save/persistent_data.h).
//
// - The folder and file names are data, never paths: a name that is empty, ".", "..", or holds
//   "/", "\", ":" or a control character is refused with one error line, and nothing is read,
//   written or deleted. So is a file name that another record's own files use beside it (one
//   ending in ".tmp" or ".bak", or holding ".corrupt-"): loading or deleting one record must
//   never remove another.
// - Save writes the record's JSON durably (engine/save/atomic_file.h: a temporary file, fsync,
//   rename; the previous contents stay in "<file>.bak"), creating the folder when needed.
//   False, with one error line, when it could not be made durable.
// - Load gives the record, or none: silently when there is no file; with one error line when
//   the file is not JSON (it is moved aside under a "corrupt" name and the backup is tried) or
//   does not fit the type (the file is left as it is).
// - Delete removes the file and its backup; true when neither is left (also when there was
//   nothing to delete), false with one error line when removal failed.
// Main thread only.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/save/json_record.h"

namespace engine {

class FeedbackSaveService {
public:
    template <JsonRecord T>
    static bool Save(std::string_view folder, std::string_view file, const T& record) {
        return SaveText(folder, file, ToJson(record));
    }

    template <JsonRecord T>
    static std::optional<T> Load(std::string_view folder, std::string_view file) {
        std::optional<nlohmann::ordered_json> json = LoadJson(folder, file);
        if (!json) return std::nullopt;
        return FromJsonValue<T>(*json);
    }

    static bool Delete(std::string_view folder, std::string_view file);
    static bool Exists(std::string_view folder, std::string_view file);

    // "<persistent folder>/<folder>/<file>", or none (with an error line) for a refused name.
    static std::optional<std::filesystem::path> PathOf(std::string_view folder,
                                                       std::string_view file);
    static bool IsValidName(std::string_view name);
    // A valid name that is not the temporary, backup or corrupt file name of another record.
    static bool IsValidFileName(std::string_view name);

private:
    static bool SaveText(std::string_view folder, std::string_view file, const std::string& text);
    static std::optional<nlohmann::ordered_json> LoadJson(std::string_view folder,
                                                          std::string_view file);
};

}  // namespace engine
