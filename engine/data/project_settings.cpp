/*
 * Parses the project file into a ProjectSettings and answers lookups of tags and layers. Parse
 * reports bad settings one by one and keeps going, but gives no result without a usable scene
 * list. Current and HasCurrent reach the loaded settings through ResourcesModule; callers that
 * must tell a real project from the empty fallback need HasCurrent.
 */
#include "engine/data/project_settings.h"

#include "engine/data/content.h"
#include "engine/data/field_context.h"
#include "engine/data/resources_module.h"

namespace engine {
namespace {

// Entries that are not non-empty strings are reported and left out, and later ones move up: ["A",
// 5, "B"] gives A and B. True means only that the value was an array, so the list may be empty.
// When it is not an array, `out` is unchanged.
bool ReadStringList(const DataJson& j, std::vector<std::string>& out, FieldReader& r) {
    if (!j.is_array()) {
        r.Error("must be an array of names");
        return false;
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_string() || j[i].get_ref<const std::string&>().empty()) {
            FieldReader::Scope scope(r, i);
            r.Error("must be a non-empty name");
            continue;
        }
        names.push_back(j[i].get<std::string>());
    }
    out = std::move(names);
    return true;
}

}  // namespace

// "Untagged" counts as a tag even if the project does not list it.
bool ProjectSettings::HasTag(std::string_view tag) const {
    if (tag == "Untagged") return true;
    for (const auto& t : tags)
        if (t == tag) return true;
    return false;
}

int ProjectSettings::LayerIndex(std::string_view name) const {
    // Unnamed layer slots hold empty strings, so without this check an empty name would match the
    // first of them.
    if (name.empty()) return -1;
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    return -1;
}

// An index out of range and an unnamed layer both give an empty view. The view points into
// `layers`, so it must not outlive these settings or a change to that entry.
std::string_view ProjectSettings::LayerName(int index) const {
    if (index < 0 || index >= static_cast<int>(layers.size())) return {};
    return layers[static_cast<size_t>(index)];
}

std::optional<ProjectSettings> ProjectSettings::Parse(std::string_view bytes,
                                                      std::string_view file) {
    auto json = ParseDesignerJson(bytes, file);
    if (!json) return std::nullopt;
    FieldReader r(std::string(file), "project");
    if (!json->is_object()) {
        r.Error("must be an object");
        return std::nullopt;
    }
    ProjectSettings settings;
    bool has_scenes = false;
    for (auto it = json->begin(); it != json->end(); ++it) {
        const std::string& key = it.key();
        const DataJson& v = it.value();
        FieldReader::Scope scope(r, key);
        if (key == "applicationId" || key == "version") {
            if (!v.is_string()) {
                r.Error("must be a string");
                continue;
            }
            (key == "version" ? settings.version : settings.applicationId) = v.get<std::string>();
        } else if (key == "debugBuild") {
            if (!v.is_boolean()) {
                r.Error("must be true or false");
                continue;
            }
            settings.debugBuild = v.get<bool>();
        } else if (key == "scenes") {
            has_scenes = ReadStringList(v, settings.scenes, r);
        } else if (key == "tags") {
            ReadStringList(v, settings.tags, r);
        } else if (key == "layers") {
            // The size check also keeps the loop below within the fixed number of layer slots.
            if (!v.is_array() || v.size() > settings.layers.size()) {
                r.Error("must be an array of at most 32 layer names");
                continue;
            }
            // Position is the layer number, so a bad entry is skipped without moving the later
            // ones, unlike in ReadStringList: in ["A", 5, "B"], B stays layer 2.
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_string()) {
                    FieldReader::Scope index(r, i);
                    r.Error("must be a string");
                    continue;
                }
                settings.layers[i] = v[i].get<std::string>();
            }
            if (settings.layers[0].empty()) settings.layers[0] = "Default";
        } else {
            r.Error("no such project setting");
        }
    }
    // A "scenes" value that is not an array was already reported by ReadStringList, so only a
    // missing key gets an error line here. Both cases fail the parse, while an empty array passes.
    if (!has_scenes) {
        FieldReader::Scope scope(r, "scenes");
        if (!json->contains("scenes")) r.Error("the project file has no scene list");
        return std::nullopt;
    }
    return settings;
}

// An unreadable file gives no result and no error line from here. The path also serves as the file
// name in Parse's messages.
std::optional<ProjectSettings> ProjectSettings::LoadFromContent() {
    const std::string path = Content::ProjectFile();
    auto bytes = Content::ReadFile(path);
    if (!bytes) return std::nullopt;
    return Parse(*bytes, path);
}

// The reference points either to the module's settings or to a static default object, so it is
// valid without a project. Fetch it anew instead of storing it, since the answer changes once a
// project is loaded.
const ProjectSettings& ProjectSettings::Current() {
    static const ProjectSettings kEmpty;
    if (auto* m = ResourcesModule::Find(); m && m->hasProject()) return m->project();
    return kEmpty;
}

bool ProjectSettings::HasCurrent() {
    auto* m = ResourcesModule::Find();
    return m && m->hasProject();
}

}  // namespace engine
