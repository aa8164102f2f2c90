#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/world.h"
#include "tests/support/engine_fixture.h"

namespace enginetest {

std::string& OtherFileRegistryNames();

namespace {

// Same name as the type in world_statics_other_file.cpp, another layout.
struct Registry {
    std::vector<int> ids{1, 2, 3};
};

class WorldStatics : public rwtest::EngineTest {};

TEST_F(WorldStatics, SameNamedTypesOfDifferentFilesKeepTheirOwnSlots) {
    world().Statics<Registry>().ids.push_back(4);
    EXPECT_EQ(OtherFileRegistryNames(), "other file");
    OtherFileRegistryNames() = "changed";
    EXPECT_EQ(world().Statics<Registry>().ids, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(OtherFileRegistryNames(), "changed");
}

TEST_F(WorldStatics, AreOnePerWorld) {
    EXPECT_EQ(world().Statics<Registry>().ids.size(), 3u) << "a new world starts clean";
    EXPECT_EQ(&world().Statics<Registry>(), &world().Statics<Registry>());
}

}  // namespace
}  // namespace enginetest
