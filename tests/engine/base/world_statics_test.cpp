#include <gtest/gtest.h>

#include <memory>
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

// A statics type whose destructor writes into another one, as a provider list unsubscribing
// from a per-world event list does. `Tag` keeps the two orders of first use apart.
template <int Tag>
struct Journal {
    std::vector<std::string> lines;
};
template <int Tag>
struct Reporter {
    std::shared_ptr<int> farewells;
    ~Reporter() {
        if (!farewells) return;
        engine::World::Current().Statics<Journal<Tag>>().lines.push_back("reporter gone");
        ++*farewells;
    }
};

TEST_F(WorldStatics, ADestructorMayReachAStaticMadeBeforeOrAfterIt) {
    auto farewells = std::make_shared<int>(0);
    {
        engine::World other;
        other.Statics<Journal<0>>().lines.push_back("kept");
        other.Statics<Reporter<0>>().farewells = farewells;
        other.Statics<Reporter<1>>().farewells = farewells;  // reaches a static made after it
        other.Statics<Journal<1>>().lines.push_back("kept");
    }
    // Both ran, and whatever a destructor made afresh went with the world (no leak, no use of a
    // dropped static).
    EXPECT_EQ(*farewells, 2);
    EXPECT_EQ(world().Statics<Journal<0>>().lines.size(), 0u);
}

}  // namespace
}  // namespace enginetest
