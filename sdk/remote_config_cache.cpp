/*
 * Keeps configuration values in memory and mirrors them to a durable save file. The constructor
 * reads the file or its backup once and converts the save entries to configuration values; Store
 * converts the other way. Store updates memory before the file, so the two differ after a failed
 * write.
 */
#include "sdk/remote_config_cache.h"

#include <string>
#include <utility>

#include "engine/base/log.h"
#include "engine/save/save_document.h"

namespace sdk {
namespace {

ConfigValues FromEntries(const engine::SaveEntries& entries) {
    ConfigValues values;
    for (const auto& [key, value] : entries) {
        if (const bool* b = std::get_if<bool>(&value)) {
            values[key] = *b;
        } else if (const int32_t* i = std::get_if<int32_t>(&value)) {
            values[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            values[key] = *f;
        } else if (const std::string* s = std::get_if<std::string>(&value)) {
            values[key] = *s;
        }
    }
    return values;
}

engine::SaveEntries ToEntries(const ConfigValues& values) {
    engine::SaveEntries entries;
    for (const auto& [name, value] : values) {
        const std::string& key = name;  // clang 14 cannot capture a structured binding
        // The generic lambda is instantiated for each alternative of the value, so the entry keeps
        // the exact type that FromEntries later tests for.
        std::visit([&entries, &key](const auto& v) { entries[key] = v; }, value);
    }
    return entries;
}

}  // namespace

RemoteConfigCache::RemoteConfigCache(std::filesystem::path folder)
    : file_(std::move(folder), std::string(kFileName)) {
    ConfigValues loaded;
    const engine::LoadSource source =
        file_.Load([&loaded](std::string_view bytes, std::string& reason) {
            // Returning false rejects these bytes and leaves `loaded` untouched, so a document
            // that fails to parse contributes no entries.
            auto entries = engine::ParseSaveDocument(bytes, &reason);
            if (!entries) return false;
            loaded = FromEntries(*entries);
            return true;
        });
    if (source == engine::LoadSource::Current || source == engine::LoadSource::Backup) {
        values_ = std::move(loaded);
        exists_ = true;
    }
}

bool RemoteConfigCache::Store(const ConfigValues& values) {
    values_ = values;
    exists_ = true;
    // All text is checked before anything is written: one bad key or string value stops the whole
    // write, not just that entry.
    for (const auto& [key, value] : values) {
        const std::string* s = std::get_if<std::string>(&value);
        if (!engine::IsValidUtf8(key) || (s && !engine::IsValidUtf8(*s))) {
            // A key that is itself invalid is printed as "?" to keep the log line valid UTF-8.
            engine::Log::Error("RemoteConfig: the answer holds text that is not UTF-8 (key \"" +
                               std::string(engine::IsValidUtf8(key) ? key : "?") +
                               "\"); it is used this run but not cached");
            return false;
        }
    }
    return file_.Write(engine::SerializeSaveDocument(ToEntries(values)));
}

}  // namespace sdk
