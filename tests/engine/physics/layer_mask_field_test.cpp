// Layer masks as designer fields: names of the project file's layers, or an integer of bits.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/fields.h"
#include "engine/data/project_settings.h"
#include "engine/data/resources_module.h"
#include "engine/physics/layer_mask.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::LayerMask;
using ::testing::ElementsAre;

// The default is neither empty nor a mask used by the reading cases, so a read that fails and
// leaves the field alone can be told from one that wrote something.
struct Search {
    LayerMask mask = LayerMask::FromLayer(1);
    RW_FIELDS(Search, mask)
};

class LayerMaskFieldTest : public rwtest::EngineTest {
protected:
    // A layer's number is its place in the list: Player is 3 and Zone is 4, while 1 and 2 have
    // empty names. The assertion returns before a failed parse could be dereferenced.
    void SetUp() override {
        auto project = engine::ProjectSettings::Parse(
            R"({"scenes": ["Level"], "layers": ["Default", "", "", "Player", "Zone"]})",
            "project.json");
        ASSERT_TRUE(project);
        engine::InstallResourcesModule(world()).SetProject(*project);
    }
    // The value is spliced in as raw JSON, so a text value has to bring its own quotes.
    Search Read(const std::string& value) {
        Search s;
        engine::FieldReader r("zone.json", "object 'Zone'");
        engine::ReadFields(engine::DataJson::parse(R"({"mask": )" + value + "}"), s, r);
        return s;
    }
    // The dump is compact, which is why the expected lists have no space after the comma.
    std::string Written(uint32_t bits) {
        Search s;
        s.mask = LayerMask(bits);
        engine::FieldWriter w;
        return engine::WriteFields(s, w)["mask"].dump();
    }
};

struct MaskCase {
    const char* name;
    std::string json;
    uint32_t bits;
};

class LayerMaskReadTable : public LayerMaskFieldTest,
                           public ::testing::WithParamInterface<MaskCase> {};

// Checking the log as well catches a read that gives the right bits but still reports a fault.
TEST_P(LayerMaskReadTable, ReadsWithoutAnError) {
    EXPECT_EQ(Read(GetParam().json).mask.value, GetParam().bits);
    EXPECT_EQ(log().ErrorCount(), 0u);
}

// Names are combined with OR, so a repeated one changes nothing. The number 24 is 8 + 16, the same
// mask as Player and Zone by name. The largest values need more than a signed 32-bit integer, and
// -1 sets the same bits as 4294967295.
INSTANTIATE_TEST_SUITE_P(
    Forms, LayerMaskReadTable,
    ::testing::Values(MaskCase{"Names", R"(["Player", "Zone"])", (1u << 3) | (1u << 4)},
                      MaskCase{"RepeatedName", R"(["Zone", "Zone"])", 1u << 4},
                      MaskCase{"NoName", "[]", 0u}, MaskCase{"Bits", "24", 24u},
                      MaskCase{"HighestBit", "2147483648", 1u << 31},
                      MaskCase{"AllBitsUnsigned", "4294967295", ~0u},
                      MaskCase{"MinusOneIsEveryLayer", "-1", ~0u}),
    [](const auto& info) { return std::string(info.param.name); });

// The last field holds only the end of the message; the test adds the part that names the file and
// object.
struct BadMaskCase {
    const char* name;
    std::string json;
    std::string line;
};

class LayerMaskFaultTable : public LayerMaskFieldTest,
                            public ::testing::WithParamInterface<BadMaskCase> {};

// A list is taken whole or not at all: Player followed by an unknown name leaves layer 1, not
// Player's bit.
TEST_P(LayerMaskFaultTable, IsOneLineAndTheMaskKeepsWhatItHeld) {
    EXPECT_EQ(Read(GetParam().json).mask, LayerMask::FromLayer(1));
    EXPECT_THAT(log().Texts(engine::LogLevel::Error),
                ElementsAre("Designer data: zone.json: object 'Zone', " + GetParam().line));
}

// The two numbers out of range lie just one past the limits: 4294967296 is 2^32, and -2147483649
// is one below the smallest signed 32-bit value.
INSTANTIATE_TEST_SUITE_P(
    Faults, LayerMaskFaultTable,
    ::testing::Values(
        BadMaskCase{"UnknownName", R"(["Player", "Water"])",
                    "field 'mask[1]': layer 'Water' is not one of the project's layers"},
        BadMaskCase{"UnnamedLayerIsNoName", R"([""])",
                    "field 'mask[0]': layer '' is not one of the project's layers"},
        BadMaskCase{"NotAName", R"([3])", "field 'mask[0]': must be a layer name"},
        BadMaskCase{"TooManyBits", "4294967296",
                    "field 'mask': is out of range for the bits of 32 layers"},
        BadMaskCase{"TooNegative", "-2147483649",
                    "field 'mask': is out of range for the bits of 32 layers"},
        BadMaskCase{"Text", R"("Player")",
                    "field 'mask': must be a list of layer names or an integer of bits"}),
    [](const auto& info) { return std::string(info.param.name); });

// One unnamed bit turns the whole mask into a number: layers 3 and 5 give 8 + 32 = 40, though
// layer 3 has a name. A full mask also has unnamed bits, so the last check reads back the numeric
// form.
TEST_F(LayerMaskFieldTest, WrittenAsNamesWhenEveryBitIsNamedElseAsBits) {
    EXPECT_EQ(Written((1u << 3) | (1u << 4)), R"(["Player","Zone"])");
    EXPECT_EQ(Written(0), "[]");
    EXPECT_EQ(Written((1u << 3) | (1u << 5)), "40");
    EXPECT_EQ(Read(Written(~0u)).mask, LayerMask::Everything());
}

}  // namespace
