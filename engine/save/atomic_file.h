#pragma once
// A small file that is replaced atomically and survives a crash at any point of a write.
//
// Files in `folder` for the name "save.json":
//   save.json                          the current contents
//   save.json.bak                      the contents before the last write
//   save.json.tmp, save.json.bak.tmp   a write in progress (removed by the next Load)
//   save.json.corrupt-20261226T035500Z a file that could not be read, kept for inspection; a
//                                      taken name gets a counter ("...Z-2", "...Z-3"), so an
//                                      earlier one is never overwritten
//
// Write: the new bytes go to the temporary file, which is synced (fsync) and closed; the current
// file is hard-linked (or, where links are not supported, copied and synced) to the backup name;
// the temporary file is renamed over the current one and the folder is synced. Whenever the
// process stops, "save.json" holds either the old or the new contents in full.
//
// Load: stray temporary files are removed; the current file is offered to the caller's check;
// when its bytes are rejected (or it is not a regular file) it is moved aside under a "corrupt"
// name and the backup is offered (a rejected backup is moved aside too). One error line names the
// files involved; a missing file whose backup is usable gives a warning line instead.
//
// A file the file system cannot deliver (no free descriptor, no permission, an I/O error) is not
// corrupt: it is left in place, the backup too, Load gives Failed with one error line, and every
// later Write of this object returns false without touching them (and without another line), so
// the next run still finds them.
//
// Not thread-safe: the owner serialises calls (the save store holds its mutex around them).
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Points inside Write at which a test can stop the write as if the process died there.
enum class WriteStage {
    TemporaryWritten,  // the new bytes are synced in "<name>.tmp"; nothing else has changed
    BackupKept,        // "<name>.bak" holds the current contents; "<name>" is unchanged
    Replaced,          // "<name>" holds the new bytes; the folder has not been synced yet
};

struct DurableFileOptions {
    // Called at each WriteStage; returning true abandons the write there, leaving every file as
    // it is (no clean-up, no log line) so a later Load sees what a crash would have left.
    std::function<bool(WriteStage)> fault_hook;
    // Source of the time stamp in "corrupt" names; the system clock when empty.
    std::function<std::chrono::system_clock::time_point()> clock;
    // Larger files are treated as unreadable instead of being read into memory.
    size_t max_file_size = 64u << 20;
};

enum class LoadSource {
    Current,  // "<name>" was accepted
    Backup,   // "<name>" was missing or unreadable; "<name>.bak" was accepted
    Nothing,  // neither was accepted (or neither exists): the caller starts from defaults
    Failed,   // a file could not be read; the caller starts from defaults and Write refuses
};

class DurableFile {
public:
    // Checks the bytes of a candidate file: true to accept; false with `reason` set to reject.
    using Check = std::function<bool(std::string_view bytes, std::string& reason)>;

    DurableFile(std::filesystem::path folder, std::string file_name,
                DurableFileOptions options = {});

    const std::filesystem::path& Path() const { return path_; }

    // Finds the newest acceptable contents as described above. Missing files are not an error:
    // a fresh folder gives Nothing without a log line.
    LoadSource Load(const Check& check);

    // Replaces the contents durably; creates the folder when needed. False (with one error line)
    // when the new contents could not be made durable, or when the fault hook stopped the write;
    // false without a line after a Load that gave Failed.
    bool Write(std::string_view bytes);

private:
    std::filesystem::path folder_;
    std::string file_name_;
    std::filesystem::path path_;
    std::filesystem::path backup_path_;
    std::filesystem::path temporary_path_;
    std::filesystem::path backup_temporary_path_;
    DurableFileOptions options_;
    // Load could not read a file that may be good: writes would replace it.
    bool blocked_ = false;

    bool Stop(WriteStage stage) const;
    bool KeepBackup();
    std::string MoveAside(const std::filesystem::path& file);
};

}  // namespace engine
