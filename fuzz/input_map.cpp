// Input action assets: every map and action of an accepted asset is reachable: looking up its
// name (and, for actions, its "Map/Action" path) finds an entry of that name or id (names are
// matched case-insensitively, so the first of "Move" and "move" answers for both), and the asset
// can be enabled and disabled.
#include <nlohmann/json.hpp>

#include "engine/input/input_action_asset.h"
#include "fuzz/fuzz_support.h"

namespace {

template <class Entry>
bool Answers(const Entry& entry, std::string_view query) {
    return engine::MatchesNameOrId(entry.name(), entry.id(), query);
}

}  // namespace

RW_FUZZ_QUIET_LOG_AT_START()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto asset = engine::InputActionAsset::FromJson(rwfuzz::Bytes(data, size));
    if (!asset) return 0;
    size_t actions = 0;
    for (const auto& map : asset->actionMaps()) {
        RW_FUZZ_CHECK(!map->name().empty());
        const auto* found_map = asset->TryFindActionMap(map->name());
        RW_FUZZ_CHECK(found_map && Answers(*found_map, map->name()));
        for (const auto& action : map->actions()) {
            ++actions;
            const auto* found = map->TryFindAction(action->name());
            RW_FUZZ_CHECK(found && Answers(*found, action->name()));
            if (map->name().find('/') == std::string::npos && found_map == map.get()) {
                found = asset->TryFindAction(map->name() + "/" + action->name());
                RW_FUZZ_CHECK(found && Answers(*found, action->name()));
            }
            RW_FUZZ_CHECK(asset->Contains(*action));
        }
    }
    RW_FUZZ_CHECK(asset->actions().size() == actions);
    asset->Enable();
    RW_FUZZ_CHECK(asset->enabled() == (actions > 0));
    asset->Disable();
    RW_FUZZ_CHECK(!asset->enabled());
    return 0;
}
