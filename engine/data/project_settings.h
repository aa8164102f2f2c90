#pragma once
// The project file (<content>/project.json):
//
//     {
//       "applicationId": "com.example.game",
//       "version": "1.4.2",
//       "debugBuild": false,
//       "scenes": ["[Qorv]SplashScreen", "KxGameLoaderScene", "Level1"],
//       "tags": ["Location", "Player"],
//       "layers": ["Default", "", "", "", "", "UI", "", "", "Player"]
//     }
//
// "scenes" is the build's scene list, first scene first (World::SetBuildList); "tags" are the
// project's tags ("Untagged" is always known); "layers" names layers by index (at most 32; empty
// names are unused layers; layer 0 is "Default" unless named). Every member is optional except
// "scenes"; an unknown member or a value of the wrong kind is one error line and is ignored.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ProjectSettings {
    std::string applicationId;
    std::string version;
    bool debugBuild = false;
    std::vector<std::string> scenes;
    std::vector<std::string> tags;
    std::array<std::string, 32> layers{"Default"};

    // Whether `tag` is "Untagged" or one of the project's tags.
    bool HasTag(std::string_view tag) const;
    // The index of a named layer, or -1.
    int LayerIndex(std::string_view name) const;
    // The name of a layer ("" when unnamed or out of range).
    std::string_view LayerName(int index) const;

    // Parses a project file's bytes; none (one error line naming `file`) when it is malformed or
    // has no scene list.
    static std::optional<ProjectSettings> Parse(std::string_view bytes, std::string_view file);
    // Reads <content>/project.json; none when missing (silently) or malformed (one error line).
    static std::optional<ProjectSettings> LoadFromContent();

    // The settings the current world was given by InstallDataModules (empty when it had none).
    static const ProjectSettings& Current();
    static bool HasCurrent();
};

}  // namespace engine
