#pragma once
// The persistent data path and the stores that live in it, for code that has no store handed to
// it (the platform's "current preferences" and "current save store").
//
// - The folder is one per process (a device has one data path). It starts as "persistent_data"
//   under the working directory; the application or a test sets it before first use.
// - The stores are one pair per world, opened on first use at the folder set at that moment, and
//   closed with the world (each world is one run of the application: a second world over the same
//   folder reads what the first one wrote). SetFolder drops the current world's stores, so the
//   next access opens them at the new folder.
// - Main thread only, like the world. The stores themselves write through (see save_store.h), so
//   nothing needs to be flushed before the world ends.
#include <filesystem>

#include "engine/save/preferences.h"
#include "engine/save/save_store.h"

namespace engine {

class PersistentData {
public:
    static void SetFolder(std::filesystem::path folder);
    static std::filesystem::path Folder();

    // The current world's preferences store ("prefs.json" in the folder).
    static engine::Preferences& Preferences();
    // The current world's save store ("save.json" in the folder).
    static engine::SaveStore& SaveStore();
};

}  // namespace engine
