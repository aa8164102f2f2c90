#pragma once
// The typed key-value save store: one file ("save.json") in the persistent data folder.
//
// Values: bool, int (32-bit), float, string, date-time and string list (see save_document.h for
// the file form). A key holds one value of one kind; setting it with another kind replaces it.
// Keys are data only: any UTF-8 text, never used as a path.
//
// Reads: every Get takes a default that is returned when the key is missing or holds another
// kind. A kind mismatch is not logged (callers probe keys freely). Date-times come back floored
// to the microsecond, the precision they are stored with.
//
// Writes: every Set and Delete is visible at once and durable before it returns (the whole file
// is replaced atomically, see atomic_file.h); "save.json.bak" keeps the previous file. A write
// whose value equals the stored one (and nothing is pending) does not touch the disk. When the
// disk write fails the call returns false with one error line; the new state stays visible in
// memory and the next Set, Delete or Flush writes it again. Texts that are not valid UTF-8 are
// refused (false, one error line, nothing changes).
//
// Load (in the constructor): an unreadable file is moved aside under a "corrupt" name and the
// backup is used; when the backup is unusable too the store starts empty. One error line names
// the files. A store restored from its backup rewrites its file at once. When the file system
// cannot deliver a file (no free descriptor, no permission, an I/O error) nothing is moved: the
// store starts empty (LoadedFrom() is Failed), one error line says so, and for the rest of its
// life every write keeps its change in memory only and returns false, so the files it could not
// read are still there for the next run.
//
// All members may be called from any thread; one writer at a time. Keep one store per file.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/save/atomic_file.h"
#include "engine/save/save_document.h"

namespace engine {

struct SaveStoreOptions {
    // File name inside the folder; empty means the owner's default ("save.json" for SaveStore).
    std::string file_name;
    // Fault points and clock of the underlying file (tests only).
    DurableFileOptions file;
};

class SaveStore {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static constexpr std::string_view kDefaultFileName = "save.json";

    // Loads "<folder>/<file_name>". The folder is created by the first write.
    explicit SaveStore(std::filesystem::path folder, SaveStoreOptions options = {});
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    bool Has(std::string_view key) const;
    std::optional<SaveValueKind> KindOf(std::string_view key) const;
    // Every key, in byte order.
    std::vector<std::string> Keys() const;

    bool GetBool(std::string_view key, bool fallback) const;
    int32_t GetInt(std::string_view key, int32_t fallback) const;
    float GetFloat(std::string_view key, float fallback) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    TimePoint GetDateTime(std::string_view key, TimePoint fallback) const;
    std::vector<std::string> GetStringList(std::string_view key,
                                           const std::vector<std::string>& fallback = {}) const;

    // Each returns true once the new state is durable on disk.
    bool SetBool(std::string_view key, bool value);
    bool SetInt(std::string_view key, int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool SetDateTime(std::string_view key, TimePoint value);
    bool SetStringList(std::string_view key, std::vector<std::string> value);
    // Deleting a missing key changes nothing and is not an error.
    bool Delete(std::string_view key);
    bool DeleteAll();
    // Writes a state whose earlier write failed; otherwise does nothing. Quit calls it.
    bool Flush();

    // Where the constructor found the data.
    LoadSource LoadedFrom() const { return loaded_from_; }
    const std::filesystem::path& FilePath() const { return file_.Path(); }

private:
    mutable std::mutex mutex_;
    DurableFile file_;
    SaveEntries entries_;
    LoadSource loaded_from_ = LoadSource::Nothing;
    // The file lags behind `entries_` (a write failed).
    bool pending_ = false;

    template <class T>
    std::optional<T> Find(std::string_view key) const;
    bool Store(std::string_view key, SaveValue value);
    // Writes `entries_`; the caller holds the mutex.
    bool Persist();
};

}  // namespace engine
