#pragma once
// The platform preferences store: integers by key in its own file ("prefs.json") in the
// persistent data folder, next to the save store's file.
//
// It has the save store's file form and guarantees (atomic, durable write-through on every
// change, a backup, corrupt files moved aside; see save_store.h), so nothing set is lost when the
// application is killed without Save(). A key written by another tool with a non-integer value
// reads as the default.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/save/save_store.h"

namespace engine {

class Preferences {
public:
    static constexpr std::string_view kDefaultFileName = "prefs.json";

    // `options.file_name` empty means "prefs.json".
    explicit Preferences(std::filesystem::path folder, SaveStoreOptions options = {});

    bool Has(std::string_view key) const { return store_.Has(key); }
    int32_t GetInt(std::string_view key, int32_t fallback) const {
        return store_.GetInt(key, fallback);
    }
    // Each returns true once the new state is durable on disk.
    bool SetInt(std::string_view key, int32_t value) { return store_.SetInt(key, value); }
    bool Delete(std::string_view key) { return store_.Delete(key); }
    bool DeleteAll() { return store_.DeleteAll(); }
    // Writes a state whose earlier write failed; writes are otherwise already on disk.
    bool Save() { return store_.Flush(); }

    const std::filesystem::path& FilePath() const { return store_.FilePath(); }

private:
    SaveStore store_;
};

}  // namespace engine
