/*
 * Checks the static layer-name table and the 32-bit masks built from layer numbers. The fixture
 * installs a table in which a name's index is its layer, so "Player" is layer 3. That table is
 * static state shared by the tests, so teardown leaves just the default name behind.
 */
#include <gtest/gtest.h>

#include "engine/physics/layer_mask.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::LayerMask;

class LayerMaskTest : public rwtest::EngineTest {
protected:
    void SetUp() override { LayerMask::SetLayerNames({"Default", "", "", "Player", "Zone"}); }
    void TearDown() override { LayerMask::SetLayerNames({"Default"}); }
};

TEST_F(LayerMaskTest, NamesMapToLayersBothWays) {
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 3);
    EXPECT_EQ(LayerMask::NameToLayer("Zone"), 4);
    // A failed lookup gives -1 or an empty string and logs nothing, as the error count at the end
    // confirms.
    EXPECT_EQ(LayerMask::NameToLayer("Missing"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "Player");
    EXPECT_EQ(LayerMask::LayerToName(1), "");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(LayerMaskTest, GetMaskCombinesNamesAndReportsUnknownOnes) {
    EXPECT_EQ(LayerMask::GetMask({"Player", "Zone"}).value, (1u << 3) | (1u << 4));
    // An unknown name adds no bit but does not spoil the rest: the mask is 8, from layer 3 alone.
    EXPECT_EQ(LayerMask::GetMask({"Player", "Nope"}).value, 1u << 3);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "'Nope'"));
}

TEST_F(LayerMaskTest, MaskBitsSelectLayers) {
    const LayerMask m = LayerMask::FromLayer(3) | LayerMask::FromLayer(31);
    EXPECT_TRUE(m.Contains(3));
    EXPECT_TRUE(m.Contains(31));
    EXPECT_FALSE(m.Contains(4));
    EXPECT_FALSE(m.Contains(-1));
    EXPECT_FALSE(m.Contains(32));
    EXPECT_EQ(LayerMask::FromLayer(32).value, 0u);
    EXPECT_TRUE(LayerMask::Everything().Contains(17));
    EXPECT_FALSE(LayerMask::Nothing().Contains(0));
    EXPECT_EQ((~m & m).value, 0u);
}

// Of two equal names the lower layer wins and the later slot reads as blank. Index 32 is one past
// the last layer, so its name is dropped. Each bad table logs one error.
TEST_F(LayerMaskTest, BadNameTablesAreReportedAndTrimmed) {
    LayerMask::SetLayerNames({"Default", "Player", "Player"});
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 1);
    EXPECT_EQ(LayerMask::LayerToName(2), "");
    std::vector<std::string> many(33, "");
    many[32] = "Overflow";
    LayerMask::SetLayerNames(many);
    EXPECT_EQ(LayerMask::NameToLayer("Overflow"), -1);
    EXPECT_EQ(log().ErrorCount(), 2u);
}

}  // namespace
