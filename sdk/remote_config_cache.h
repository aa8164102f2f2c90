#pragma once
// The remote-configuration values of the last Remote answer, kept between runs in
// "remote_config_cache.json" in the persistent data folder (the save store's file form and
// guarantees: atomic durable replacement, a backup, an unreadable file moved aside with one error
// line; see engine/save/atomic_file.h and save_document.h).
//
// A cache "exists" once a Remote answer has been stored, in this run or an earlier one, even an
// answer with no keys. Entries of kinds a configuration value cannot have (date-times, string
// lists written by another tool) are ignored.
#include <filesystem>
#include <string_view>

#include "engine/save/atomic_file.h"
#include "sdk/config_values.h"

namespace sdk {

class RemoteConfigCache {
public:
    static constexpr std::string_view kFileName = "remote_config_cache.json";

    // Loads "<folder>/remote_config_cache.json"; the folder is created by the first Store.
    explicit RemoteConfigCache(std::filesystem::path folder);

    bool exists() const { return exists_; }
    const ConfigValues& values() const { return values_; }

    // Replaces the cached values. True once durable; false with one error line otherwise (the new
    // values are still used for the rest of the run).
    bool Store(const ConfigValues& values);

    const std::filesystem::path& FilePath() const { return file_.Path(); }

private:
    engine::DurableFile file_;
    ConfigValues values_;
    bool exists_ = false;
};

}  // namespace sdk
