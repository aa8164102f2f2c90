/*
 * Keeps one process-wide folder path and, in the current world's statics, a pair of stores built
 * on first access. Changing the folder destroys the pair, so references returned earlier dangle
 * and must be fetched again.
 */
#include "engine/save/persistent_data.h"

#include <memory>
#include <mutex>
#include <utility>

#include "engine/base/world.h"

namespace engine {
namespace {

std::mutex g_folder_mutex;
std::filesystem::path g_folder = "persistent_data";

struct OpenStores {
    std::unique_ptr<engine::Preferences> preferences;
    std::unique_ptr<engine::SaveStore> save_store;
};

OpenStores& Stores() {
    return World::Current().Statics<OpenStores>();
}

}  // namespace

void PersistentData::SetFolder(std::filesystem::path folder) {
    {
        std::lock_guard lock(g_folder_mutex);
        g_folder = std::move(folder);
    }
    // Without a current world there is no pair to drop; a world created later picks up the new
    // folder on first access.
    if (World::HasCurrent()) {
        OpenStores& stores = Stores();
        stores.preferences.reset();
        stores.save_store.reset();
    }
}

std::filesystem::path PersistentData::Folder() {
    std::lock_guard lock(g_folder_mutex);
    return g_folder;
}

engine::Preferences& PersistentData::Preferences() {
    OpenStores& stores = Stores();
    if (!stores.preferences) stores.preferences = std::make_unique<engine::Preferences>(Folder());
    return *stores.preferences;
}

engine::SaveStore& PersistentData::SaveStore() {
    OpenStores& stores = Stores();
    if (!stores.save_store) stores.save_store = std::make_unique<engine::SaveStore>(Folder());
    return *stores.save_store;
}

}  // namespace engine
