/*
 * Turns the bytes of one designer file into a text that two builds can be compared by.
 * SetUpDesignerData has to run first, since it creates the content folder that Root() names and
 * registers the component types. Each build then overwrites Fuzz.json in the folder of its kind,
 * boots a new world on it and lets the dump function for that kind check and describe what was
 * loaded. An empty dump means that nothing came out, so a dump function must return some text for
 * whatever it accepts. The folder and the registered types outlive each world; the world and its
 * objects do not.
 */
#include "fuzz/designer_data.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "app/startup_table.h"
#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/scene.h"
#include "engine/base/world.h"
#include "engine/data/content.h"
#include "engine/data/resources.h"
#include "engine/engine_modules.h"
#include "fuzz/fuzz_support.h"
#include "sdk/sdk_module.h"
#include "shell/qorv_shell_registration.h"

namespace rwfuzz {
namespace {

namespace fs = std::filesystem;

// Empty until SetUpDesignerData assigns it.
fs::path& Root() {
    static fs::path root;
    return root;
}

// Truncating matters because the same file is rewritten for each build: a short input must not
// keep the tail of a longer one. The stream closes on return, so the bytes are written out before
// a world reads them.
void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An active object "Door" with tag "Untagged", layer 0 and one component of type "Lamp" gives
// {Door|Untagged|0|on|Lamp}; without its name it starts {|Untagged. The flag concerns the top
// object only, as children are always written with their names, inside the braces of their parent.
void DumpInto(const engine::Object& object, std::string& out, bool with_name) {
    out += "{";
    if (with_name) out += object.name();
    out += "|" + object.tag() + "|" + std::to_string(object.layer()) +
           (object.activeSelf() ? "|on" : "|off");
    for (const auto& component : object.components())
        out += "|" + std::string(component->TypeName());
    for (const engine::Transform* child : object.transform().children())
        DumpInto(child->gameObject(), out, true);
    out += "}";
}

// Walks the whole tree: layers must lie in 0 to 31, and each child must point back to the very
// transform it was reached from.
void CheckLayers(const engine::Object& object) {
    RW_FUZZ_CHECK(object.layer() >= 0 && object.layer() < 32);
    for (const engine::Transform* child : object.transform().children()) {
        RW_FUZZ_CHECK(child->parent() == &object.transform());
        CheckLayers(child->gameObject());
    }
}

std::string AssetDump() {
    engine::Asset* asset = engine::Resources::Load("Fuzz");
    if (!asset) return {};
    RW_FUZZ_CHECK(asset->name() == "Fuzz");
    // A second load must return the same object, not an equal one.
    RW_FUZZ_CHECK(engine::Resources::Load("Fuzz") == asset);
    RW_FUZZ_CHECK(!asset->AssetType().empty());
    // The type name is all that two asset builds are compared by, apart from their error lines.
    return std::string(asset->AssetType());
}

std::string TemplateDump() {
    const engine::Object* original = engine::Resources::LoadTemplate("Fuzz");
    if (!original) return {};
    RW_FUZZ_CHECK(original->name() == "Fuzz");
    RW_FUZZ_CHECK(engine::Resources::LoadTemplate("Fuzz") == original);
    CheckLayers(*original);
    // Taken before the copy is made, and without the root's name on either side, so the comparison
    // does not depend on what Instantiate calls the copy.
    const std::string dump = DumpTree(*original, false);
    // A copy has the template's tree.
    const engine::Object* copy = engine::Instantiate(*original);
    RW_FUZZ_CHECK(copy != nullptr);
    RW_FUZZ_CHECK(DumpTree(*copy, false) == dump);
    return "template " + dump;
}

std::string SceneDump() {
    const engine::Scene* scene = engine::World::Current().FindScene("Fuzz");
    if (!scene) return {};
    // The leading word keeps the dump of a scene without root objects from being empty, so such a
    // scene still counts as accepted.
    std::string dump = "scene";
    for (const engine::Object* root : scene->GetRootObjects()) {
        CheckLayers(*root);
        dump += DumpTree(*root);
    }
    return dump;
}

}  // namespace

std::string DumpTree(const engine::Object& root, bool with_root_name) {
    std::string out;
    DumpInto(root, out, with_root_name);
    return out;
}

void SetUpDesignerData() {
    QuietLog();
    // On Linux /dev/shm is kept in memory, which spares the disk a write for each build.
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // mkdtemp replaces the X characters in place, so the string must be writable and holds the
    // real path afterwards. The unique name keeps fuzzers running side by side from overwriting
    // each other's Fuzz.json.
    std::string pattern = (base / "rw-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    Root() = pattern;
    for (const char* folder : {"assets", "templates", "scenes"})
        fs::create_directories(Root() / folder);
    // An empty scene for asset and template builds to boot with.
    WriteFile(Root() / "scenes" / "Stage.json", R"({"objects": []})");
    engine::Content::SetRoot(Root().string());
    Qorv::QorvCore::Scripts::Core::RegisterShellTypes();
    rillwright::RegisterApplicationTypes();
    // Root()'s static was constructed before this registration, so it is destroyed only after the
    // handler has run. The error code makes a failed removal silent instead of an exception during
    // exit.
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(Root(), ignored);
    });
}

DesignerBuild BuildDesignerFile(DesignerKind kind, std::string_view bytes) {
    const char* folder = kind == DesignerKind::Asset      ? "assets"
                         : kind == DesignerKind::Template ? "templates"
                                                          : "scenes";
    WriteFile(Root() / folder / "Fuzz.json", bytes);
    auto log = std::make_shared<engine::CapturingLogSink>();
    // Added before the world exists and removed after it has ended, so error lines from boot,
    // loading and shutdown are all captured.
    engine::Log::AddSink(log);
    DesignerBuild build;
    {
        engine::World world;
        engine::InstallDefaultModules(world);
        sdk::InstallSdkModule(world);
        world.SetBuildList({kind == DesignerKind::Scene ? "Fuzz" : "Stage"});
        world.Boot({});
        // The dump has to be made while the world lives; being plain text, it can outlast the
        // objects it describes.
        build.dump = kind == DesignerKind::Asset      ? AssetDump()
                     : kind == DesignerKind::Template ? TemplateDump()
                                                      : SceneDump();
        build.accepted = !build.dump.empty();
    }
    engine::Log::RemoveSink(log);
    for (const std::string& line : log->Texts(engine::LogLevel::Error))
        build.errors += line + "\n";
    return build;
}

// Both builds run in one process, so anything the first leaves behind that changes the second
// shows up as a difference.
int FuzzDesignerFile(DesignerKind kind, const uint8_t* data, size_t size) {
    const auto bytes = Bytes(data, size);
    const DesignerBuild first = BuildDesignerFile(kind, bytes);
    const DesignerBuild second = BuildDesignerFile(kind, bytes);
    RW_FUZZ_CHECK(first.accepted == second.accepted);
    RW_FUZZ_CHECK(first.dump == second.dump);
    RW_FUZZ_CHECK(first.errors == second.errors);
    return 0;
}

}  // namespace rwfuzz
