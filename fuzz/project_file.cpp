// The project file: what is accepted has no empty scene or tag name and a named layer 0, its
// lookups agree with its lists, and the settings written out as a project file read back the same.
// (An empty scene list is accepted; the world reports that it has nothing to load.)
#include <nlohmann/json.hpp>

#include "engine/data/project_settings.h"
#include "fuzz/fuzz_support.h"

namespace {

nlohmann::json Encode(const engine::ProjectSettings& s) {
    return {{"applicationId", s.applicationId},
            {"version", s.version},
            {"debugBuild", s.debugBuild},
            {"scenes", s.scenes},
            {"tags", s.tags},
            {"layers", s.layers}};
}

bool Same(const engine::ProjectSettings& a, const engine::ProjectSettings& b) {
    return a.applicationId == b.applicationId && a.version == b.version &&
           a.debugBuild == b.debugBuild && a.scenes == b.scenes && a.tags == b.tags &&
           a.layers == b.layers;
}

}  // namespace

RW_FUZZ_QUIET_LOG_AT_START()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto settings = engine::ProjectSettings::Parse(rwfuzz::Bytes(data, size), "project.json");
    if (!settings) return 0;
    for (const auto& scene : settings->scenes)
        RW_FUZZ_CHECK(!scene.empty());
    for (const auto& tag : settings->tags)
        RW_FUZZ_CHECK(!tag.empty());
    RW_FUZZ_CHECK(!settings->layers[0].empty());
    RW_FUZZ_CHECK(settings->HasTag("Untagged"));
    for (const auto& tag : settings->tags)
        RW_FUZZ_CHECK(settings->HasTag(tag));
    for (int i = 0; i < 32; ++i) {
        const std::string_view name = settings->LayerName(i);
        if (name.empty()) continue;
        const int found = settings->LayerIndex(name);
        RW_FUZZ_CHECK(found >= 0 && found <= i && settings->LayerName(found) == name);
    }
    std::string text;
    try {
        text = Encode(*settings).dump();
    } catch (const nlohmann::json::exception&) {
        RW_FUZZ_CHECK(!"accepted texts are valid UTF-8");
    }
    const auto again = engine::ProjectSettings::Parse(text, "project.json");
    RW_FUZZ_CHECK(again.has_value());
    RW_FUZZ_CHECK(Same(*settings, *again));
    return 0;
}
