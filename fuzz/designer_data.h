#pragma once
// Designer files (assets, templates, scenes) built the way the game builds them: a fresh world
// with every type of the application registered, and the file in a content folder of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Object;
}

namespace rwfuzz {

enum class DesignerKind { Asset, Template, Scene };

struct DesignerBuild {
    bool accepted = false;  // an asset, template or scene object tree came out
    std::string dump;       // what came out, in a stable text form
    std::string errors;     // the error lines, in order
};

// Once per process, from LLVMFuzzerInitialize.
void SetUpDesignerData();

// Builds `bytes` as the file "Fuzz" of `kind` in a new world and checks what holds for every
// accepted file of that kind (see designer_data.cpp), then ends the world.
DesignerBuild BuildDesignerFile(DesignerKind kind, std::string_view bytes);

// One fuzz input: builds it twice and checks that both builds agree (result and error lines).
int FuzzDesignerFile(DesignerKind kind, const uint8_t* data, size_t size);

// Names, tags, layers, active flags and component types of an object tree, children in order;
// the root's own name is left out when `with_root_name` is false.
std::string DumpTree(const engine::Object& root, bool with_root_name = true);

}  // namespace rwfuzz
