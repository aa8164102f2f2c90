#pragma once
// A resource loader that times every resource operation: each call runs the engine's built-in
// operation with the same arguments, writes one engine log line (Info) with the elapsed time,
// and returns the built-in result unchanged:
//   "FindObjectsOfTypeAll(<type>) Time: <elapsed>"
//   "FindShaderByName(<name>) Time: <elapsed>"
//   "Load(<path>, <type>) Time: <elapsed>"
//   "LoadAll(<path>, <type>) Time: <elapsed>"
//   "LoadAsync(<path>, <type>) Time: <elapsed>"     (only the start of the request is timed)
//   "UnloadAsset(<asset>) Time: <elapsed>"
// <type> is the registered asset type name asked for, "Asset" when any type will do; <asset> is
// "<name> (<AssetType>)", or "null". <elapsed> is hours, minutes and seconds with a seven-digit
// fraction, "00:00:00.0012345" (with a "<days>." prefix from one day on).
// Not installed by default: Install() (or engine::Resources::SetLoader) puts one in place for
// the current world; Resources::SetLoader(nullptr) restores the built-in loader.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/resources.h"

namespace Qorv::QorvCore {

class QorvResourcesPerformanceLogger : public engine::ResourceLoader {
public:
    std::vector<engine::Asset*> FindObjectsOfType(std::string_view type) override;
    engine::Asset* FindShader(std::string_view name) override;
    engine::Asset* Load(std::string_view name, std::string_view type) override;
    std::vector<engine::Asset*> LoadAll(std::string_view type, std::string_view folder) override;
    std::shared_ptr<engine::ResourceRequest> LoadAsync(std::string_view name,
                                                       std::string_view type) override;
    void Unload(engine::Asset* asset) override;

    static void Install();
    static std::string FormatElapsed(std::chrono::nanoseconds elapsed);
};

}  // namespace Qorv::QorvCore
