#pragma once
// Where designer data lives: a content folder (by default "content", relative to the working
// directory; the application and tests point it elsewhere with SetRoot).
//
//   <root>/project.json              the project file (project_settings.h)
//   <root>/assets/<Name>.json        settings assets and other assets (resources.h)
//   <root>/templates/<Name>.json     object templates
//   <root>/scenes/<Name>.json        scenes of the build list
//
// Names may contain sub-folders ("Rewards/Day1"); a name that is empty, absolute, has a ".."
// part, a backslash or a control character (DEL included) is refused, so designer data never
// reaches outside the content folder.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class ContentKind { Asset, Template, Scene };

class Content {
public:
    static void SetRoot(std::string path);
    static const std::string& Root();

    static std::string ProjectFile();
    // "<root>/assets/<name>.json" and so on; none for a refused name.
    static std::optional<std::string> PathOf(ContentKind kind, std::string_view name);
    static std::string FolderOf(ContentKind kind);
    static bool IsValidName(std::string_view name);

    // The whole file, or none when it does not exist or cannot be read.
    static std::optional<std::string> ReadFile(const std::string& path);
    static bool Exists(const std::string& path);
};

}  // namespace engine
