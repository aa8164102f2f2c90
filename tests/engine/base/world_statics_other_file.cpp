// A file of its own with a per-world statics type of the same name as one in
// world_statics_test.cpp: both have internal linkage and must not share a slot.
#include <string>

#include "engine/base/world.h"

namespace enginetest {
namespace {

struct Registry {
    std::string names = "other file";
};

}  // namespace

std::string& OtherFileRegistryNames() {
    return engine::World::Current().Statics<Registry>().names;
}

}  // namespace enginetest
