/*
 * Keeps the entries in memory and writes the whole map to a durable file after a change. The typed
 * setters go through Store, which validates, compares and then calls Persist; the typed getters go
 * through Find, which copies the value out under the mutex. A failed write leaves pending_ set,
 * and this makes later calls write even when they change nothing themselves.
 */
#include "engine/save/save_store.h"

#include <utility>

#include "engine/base/log.h"

namespace engine {

SaveStore::SaveStore(std::filesystem::path folder, SaveStoreOptions options)
    : file_(std::move(folder),
            options.file_name.empty() ? std::string(kDefaultFileName) : options.file_name,
            std::move(options.file)) {
    // Persist expects the mutex to be held, so it is taken here although no other thread can know
    // the object yet.
    std::lock_guard lock(mutex_);
    // The callback judges whether the bytes are usable. It assigns entries_ only after a complete
    // parse, so a rejected file leaves no partial data behind.
    loaded_from_ = file_.Load([this](std::string_view bytes, std::string& reason) {
        auto entries = ParseSaveDocument(bytes, &reason);
        if (!entries) return false;
        entries_ = std::move(*entries);
        return true;
    });
    // Put the restored data back under the file's own name, so the next load needs no backup.
    if (loaded_from_ == LoadSource::Backup) Persist();
}

// Returns a copy, which stays valid after the lock is released. There is no conversion between
// kinds: GetInt on a key holding the float 2.0 gets nullopt here and returns its fallback.
template <class T>
std::optional<T> SaveStore::Find(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(key);
    if (found == entries_.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&found->second)) return *value;
    return std::nullopt;
}

bool SaveStore::Has(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return entries_.find(key) != entries_.end();
}

std::optional<SaveValueKind> SaveStore::KindOf(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(key);
    if (found == entries_.end()) return std::nullopt;
    // The qualifier is needed because the member KindOf hides the namespace function.
    return engine::KindOf(found->second);
}

std::vector<std::string> SaveStore::Keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& entry : entries_)
        keys.push_back(entry.first);
    return keys;
}

bool SaveStore::GetBool(std::string_view key, bool fallback) const {
    return Find<bool>(key).value_or(fallback);
}

int32_t SaveStore::GetInt(std::string_view key, int32_t fallback) const {
    return Find<int32_t>(key).value_or(fallback);
}

float SaveStore::GetFloat(std::string_view key, float fallback) const {
    return Find<float>(key).value_or(fallback);
}

std::string SaveStore::GetString(std::string_view key, std::string_view fallback) const {
    auto value = Find<std::string>(key);
    return value ? std::move(*value) : std::string(fallback);
}

SaveStore::TimePoint SaveStore::GetDateTime(std::string_view key, TimePoint fallback) const {
    const auto value = Find<SaveTime>(key);
    return value ? TimePoint{*value} : fallback;
}

std::vector<std::string> SaveStore::GetStringList(std::string_view key,
                                                  const std::vector<std::string>& fallback) const {
    auto value = Find<std::vector<std::string>>(key);
    return value ? std::move(*value) : fallback;
}

bool SaveStore::SetBool(std::string_view key, bool value) {
    return Store(key, value);
}
bool SaveStore::SetInt(std::string_view key, int32_t value) {
    return Store(key, value);
}
bool SaveStore::SetFloat(std::string_view key, float value) {
    return Store(key, value);
}

bool SaveStore::SetString(std::string_view key, std::string_view value) {
    return Store(key, std::string(value));
}

bool SaveStore::SetDateTime(std::string_view key, TimePoint value) {
    // Flooring before the comparison in Store means a second set within the same microsecond
    // counts as equal.
    return Store(key, ToSaveTime(value));
}

bool SaveStore::SetStringList(std::string_view key, std::vector<std::string> value) {
    return Store(key, std::move(value));
}

bool SaveStore::Store(std::string_view key, SaveValue value) {
    // Validation comes before the lock and before any change, so a refused key or text leaves the
    // entries as they were.
    bool valid = IsValidUtf8(key);
    if (const auto* text = std::get_if<std::string>(&value)) valid = valid && IsValidUtf8(*text);
    if (const auto* list = std::get_if<std::vector<std::string>>(&value))
        for (const auto& item : *list)
            valid = valid && IsValidUtf8(item);
    if (!valid) {
        Log::Error("Save store: a key or text that is not valid UTF-8 was not stored in " +
                   file_.Path().string());
        return false;
    }

    std::lock_guard lock(mutex_);
    const auto found = entries_.find(key);
    if (found != entries_.end()) {
        // Variant equality includes the kind, so int 1 over bool true is a change. NaN does not
        // equal itself, so setting it again writes again.
        if (found->second == value && !pending_) return true;
        found->second = std::move(value);
    } else {
        entries_.emplace(std::string(key), std::move(value));
    }
    return Persist();
}

bool SaveStore::Delete(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(key);
    // A missing key still retries a pending write, so that true keeps meaning that the file
    // matches memory.
    if (found == entries_.end()) return pending_ ? Persist() : true;
    entries_.erase(found);
    return Persist();
}

bool SaveStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (entries_.empty() && !pending_) return true;
    entries_.clear();
    return Persist();
}

bool SaveStore::Flush() {
    std::lock_guard lock(mutex_);
    return pending_ ? Persist() : true;
}

bool SaveStore::Persist() {
    // The full map is written each time, so one success also covers changes whose earlier writes
    // failed and clears the flag.
    pending_ = !file_.Write(SerializeSaveDocument(entries_));
    return !pending_;
}

}  // namespace engine
