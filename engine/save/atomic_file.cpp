/*
 * Keeps one save file so that an interrupted write leaves a complete version behind, with the
 * version before it as a backup. Write puts the new bytes in a temporary file, syncs it, keeps the
 * current file as ".bak" and renames the temporary over the current name. Load offers the current
 * file and then the backup to the caller's check, and moves rejected files aside. Load should run
 * before Write: when a file could not be read it sets blocked_, and Write then refuses to replace
 * data that may still be good.
 */
#include "engine/save/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/base/log.h"
#include "engine/save/save_time.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

struct FileRead {
    // Unreadable: the bytes were read and are unusable (or the entry is not a regular file), so
    // the file may be moved aside. Failed: the file system could not deliver them (no free
    // descriptor, no permission, an I/O error); the file may well be good and stays untouched.
    enum class State { Missing, Read, Unreadable, Failed } state = State::Missing;
    // Filled only in state Read; the error paths clear whatever had arrived.
    std::string bytes;
    std::string reason;
};

// Closes a descriptor when the scope ends (error paths included).
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and reports the result (a deferred write error can surface here).
    bool Close() {
        // Forgetting the descriptor first keeps the destructor from closing it a second time, when
        // the number may already belong to another file.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

FileRead ReadWhole(const fs::path& path, size_t max_size) {
    FileRead result;
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either.
        if (errno == ENOENT || errno == ENOTDIR) return result;
        // A loop of symbolic links will not mend itself by trying later, so the entry counts as
        // unusable rather than as a passing failure.
        result.state = errno == ELOOP ? FileRead::State::Unreadable : FileRead::State::Failed;
        result.reason = ErrnoText(errno);
        return result;
    }
    // From here on an early return means a failure unless the state is set again.
    result.state = FileRead::State::Failed;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        result.reason = ErrnoText(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.state = FileRead::State::Unreadable;
        result.reason = "not a regular file";
        return result;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            result.reason = ErrnoText(errno);
            result.bytes.clear();
            return result;
        }
        if (count == 0) break;
        result.bytes.append(buffer, static_cast<size_t>(count));
        // Checked while reading, so a file that grows after fstat is caught too; at most one
        // 16384-byte buffer beyond the limit is held.
        if (result.bytes.size() > max_size) {
            result.state = FileRead::State::Unreadable;
            result.reason = "larger than " + std::to_string(max_size) + " bytes";
            result.bytes.clear();
            return result;
        }
    }
    result.state = FileRead::State::Read;
    return result;
}

// Returns true only once the bytes are synced and the file is closed. On failure the partial file
// stays, and removing it is up to the caller.
bool WriteAndSync(const fs::path& path, std::string_view bytes, std::string& reason) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        reason = ErrnoText(errno);
        return false;
    }
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd.get(), bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            reason = ErrnoText(errno);
            return false;
        }
        // write() may take fewer bytes than asked; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<size_t>(count));
    }
    // The sync has to come before the caller's rename. Otherwise a power cut could leave the final
    // name pointing at a file whose bytes never reached the disk.
    if (::fsync(fd.get()) != 0 || !fd.Close()) {
        reason = ErrnoText(errno);
        return false;
    }
    return true;
}

// Makes renames and links inside `folder` durable. File systems that cannot sync a directory
// (EINVAL) order metadata themselves, so that is not an error.
bool SyncFolder(const fs::path& folder, std::string& reason) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        reason = ErrnoText(errno);
        return false;
    }
    if (::fsync(fd.get()) != 0 && errno != EINVAL) {
        reason = ErrnoText(errno);
        return false;
    }
    return true;
}

// Rejected files may be moved aside and replaced; a Failed one must be left alone, because its
// contents are unknown.
enum class Offer { Missing, Accepted, Rejected, Failed };

// Reads one file and offers its bytes to `check`; unless accepted or missing, `reason` says why.
Offer OfferTo(const DurableFile::Check& check, const fs::path& path, size_t max_size,
              std::string& reason) {
    FileRead file = ReadWhole(path, max_size);
    switch (file.state) {
        case FileRead::State::Missing: return Offer::Missing;
        case FileRead::State::Failed: reason = file.reason; return Offer::Failed;
        case FileRead::State::Unreadable: reason = file.reason; return Offer::Rejected;
        case FileRead::State::Read: break;
    }
    if (check(file.bytes, reason)) return Offer::Accepted;
    // The check may refuse without giving a reason, and the load report needs some text.
    if (reason.empty()) reason = "rejected";
    return Offer::Rejected;
}

// Does not follow symbolic links, so a dangling link still counts as an existing name. When the
// status cannot be found out the answer is also true, which keeps callers from renaming over
// something they could not see.
bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

}  // namespace

// The temporary and backup names lie in the same folder as the file because rename() and link() do
// not work across file systems.
DurableFile::DurableFile(fs::path folder, std::string file_name, DurableFileOptions options)
    : folder_(std::move(folder)),
      file_name_(std::move(file_name)),
      path_(folder_ / file_name_),
      backup_path_(folder_ / (file_name_ + ".bak")),
      temporary_path_(folder_ / (file_name_ + ".tmp")),
      backup_temporary_path_(folder_ / (file_name_ + ".bak.tmp")),
      options_(std::move(options)) {}

// When the hook asks for a stop, Write returns at once without cleaning up, so the folder looks as
// it would after a crash at that stage.
bool DurableFile::Stop(WriteStage stage) const {
    return options_.fault_hook && options_.fault_hook(stage);
}

LoadSource DurableFile::Load(const Check& check) {
    // Write reports success only after the rename, so a leftover temporary never holds data that a
    // caller was told is saved.
    for (const fs::path* stray : {&temporary_path_, &backup_temporary_path_}) {
        std::error_code error;
        if (fs::remove(*stray, error))
            Log::Warning("Removed the unfinished write " + stray->string());
    }

    std::string current_reason;
    const Offer current = OfferTo(check, path_, options_.max_file_size, current_reason);
    if (current == Offer::Accepted) return LoadSource::Current;

    std::string report = "Save file " + path_.string();
    if (current == Offer::Failed) {
        // The bytes never arrived: the file may be fine, so neither it nor its backup is touched
        // and nothing replaces them until the next run.
        blocked_ = true;
        Log::Error(report + " could not be read (" + current_reason +
                   "); it and its backup are left as they are and nothing is written to them in "
                   "this run; starting with empty data");
        return LoadSource::Failed;
    }
    // Moving a rejected file away also protects the backup: with no current file, the next Write
    // has nothing to put over ".bak". After writes A, B and C with C damaged, Load gives B, and
    // writing D leaves B as the backup.
    const bool current_rejected = current == Offer::Rejected;
    if (current_rejected)
        report += " is unreadable (" + current_reason + "), " + MoveAside(path_);
    else
        report += " is missing";

    std::string backup_reason;
    const Offer backup = OfferTo(check, backup_path_, options_.max_file_size, backup_reason);
    const std::string backup_name = backup_path_.filename().string();
    if (backup == Offer::Rejected)
        report += "; its backup " + backup_name + " is unreadable" +
                  (current_rejected ? " too (" : " (") + backup_reason + "), " +
                  MoveAside(backup_path_);
    // Makes the renames durable where possible. A failure changes nothing about what can be
    // loaded, so it is not reported.
    std::string ignored;
    if (current_rejected || backup == Offer::Rejected) SyncFolder(folder_, ignored);

    switch (backup) {
        case Offer::Accepted:
            report += "; restored the backup " + backup_name;
            if (current_rejected)
                Log::Error(report);
            else
                Log::Warning(report);
            // The backup is not copied back to the current name; that name stays empty until the
            // next Write.
            return LoadSource::Backup;
        case Offer::Failed:
            blocked_ = true;
            Log::Error(report + "; its backup " + backup_name + " could not be read (" +
                       backup_reason +
                       ") and is left as it is; nothing is written to it in this run; starting "
                       "with empty data");
            return LoadSource::Failed;
        case Offer::Rejected: Log::Error(report + "; starting with empty data"); break;
        case Offer::Missing:
            // With neither file present nothing is logged, as this is what a first start looks
            // like.
            if (current_rejected) Log::Error(report + "; starting with empty data");
            break;
    }
    return LoadSource::Nothing;
}

// False does not prove that the old data is still current: when only the folder sync fails, the
// new file is already in place.
bool DurableFile::Write(std::string_view bytes) {
    if (blocked_) return false;
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) {
        Log::Error("Cannot create the save folder " + folder_.string() + ": " + error.message());
        return false;
    }
    std::string reason;
    if (!WriteAndSync(temporary_path_, bytes, reason)) {
        fs::remove(temporary_path_, error);
        Log::Error("Cannot write " + temporary_path_.string() + ": " + reason);
        return false;
    }
    if (Stop(WriteStage::TemporaryWritten)) return false;
    // The result is not needed, since a write without a fresh backup is still worth finishing.
    KeepBackup();
    if (Stop(WriteStage::BackupKept)) return false;
    // rename() swaps the name in one step, so a reader finds either the whole old file or the
    // whole new one. Until then both the current name and a fresh backup hold the old data.
    if (::rename(temporary_path_.c_str(), path_.c_str()) != 0) {
        reason = ErrnoText(errno);
        fs::remove(temporary_path_, error);
        Log::Error("Cannot replace " + path_.string() + ": " + reason);
        return false;
    }
    if (Stop(WriteStage::Replaced)) return false;
    // The file's own sync covers its bytes, not its name; without this step a power cut could
    // bring the old entry back.
    if (!SyncFolder(folder_, reason)) {
        Log::Error("Cannot sync the save folder " + folder_.string() + ": " + reason);
        return false;
    }
    return true;
}

// A failure here leaves an older backup in place, which is still a complete file, so the write
// goes on with a warning.
bool DurableFile::KeepBackup() {
    // On a first write there is nothing to keep.
    if (!Exists(path_)) return true;
    ::unlink(backup_temporary_path_.c_str());
    std::string reason;
    // The link is a second name for the same bytes, so the current file never disappears, and
    // Write's rename later moves only the current name to new bytes. link() fails on a taken name,
    // hence the unlink before it.
    if (::link(path_.c_str(), backup_temporary_path_.c_str()) != 0) {
        // No hard links on this file system: copy instead.
        FileRead current = ReadWhole(path_, options_.max_file_size);
        if (current.state != FileRead::State::Read) {
            Log::Warning("Cannot keep the backup " + backup_path_.string() + ": " + current.reason);
            return false;
        }
        if (!WriteAndSync(backup_temporary_path_, current.bytes, reason)) {
            ::unlink(backup_temporary_path_.c_str());
            Log::Warning("Cannot keep the backup " + backup_path_.string() + ": " + reason);
            return false;
        }
    }
    // Replaces the older backup only now that its successor is complete. If ".bak" already names
    // this same file, as after a stop between the two renames, POSIX rename succeeds and leaves
    // both names; the unlink at the next call clears the extra one.
    if (::rename(backup_temporary_path_.c_str(), backup_path_.c_str()) != 0) {
        reason = ErrnoText(errno);
        ::unlink(backup_temporary_path_.c_str());
        Log::Warning("Cannot keep the backup " + backup_path_.string() + ": " + reason);
        return false;
    }
    return true;
}

// Renames `file` to "<name>.corrupt-<stamp>[-N]" without ever replacing an existing file, and
// describes the outcome for the load report.
std::string DurableFile::MoveAside(const fs::path& file) {
    const auto now = options_.clock ? options_.clock() : std::chrono::system_clock::now();
    const std::string base = file.filename().string() + ".corrupt-" + FormatFileStamp(now);
    // A second file set aside under the same stamp gets "-2", the next "-3". The limit keeps the
    // loop finite.
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const std::string name = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        const fs::path target = folder_ / name;
        // link() refuses an existing target, so a taken name is never overwritten.
        if (::link(file.c_str(), target.c_str()) == 0) {
            ::unlink(file.c_str());
            return "kept as " + name;
        }
        // rename() would replace an existing target, so a name found taken is skipped before the
        // fallback is tried. The fallback serves entries that cannot be hard-linked, such as
        // folders, and file systems without hard links.
        if (errno == EEXIST || Exists(target)) continue;
        if (::rename(file.c_str(), target.c_str()) == 0) return "kept as " + name;
        return "could not be moved aside (" + ErrnoText(errno) + ")";
    }
    return "could not be moved aside (no free name)";
}

}  // namespace engine
