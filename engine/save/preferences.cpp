/*
 * Builds the preferences store by passing the folder and options to a SaveStore.
 */
#include "engine/save/preferences.h"

#include <utility>

namespace engine {
namespace {

SaveStoreOptions WithDefaultName(SaveStoreOptions options) {
    // Left empty, the name would become SaveStore's own default and both stores would write one
    // file.
    if (options.file_name.empty()) options.file_name = std::string(Preferences::kDefaultFileName);
    return options;
}

}  // namespace

Preferences::Preferences(std::filesystem::path folder, SaveStoreOptions options)
    : store_(std::move(folder), WithDefaultName(std::move(options))) {}

}  // namespace engine
