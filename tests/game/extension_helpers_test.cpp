// The game's extension helpers: number abbreviation, normal smoothing, plane geometry, colour
// alpha, layer masks, list shortcuts, the component copier and the random bool.
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/math/random.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/extension.h"
#include "game/extension_component.h"
#include "game/extension_list.h"
#include "game/extension_mesh.h"
#include "game/extension_sprite.h"
#include "game/extension_string.h"
#include "game/extension_vector.h"
#include "game/layer_mask_extension.h"
#include "tests/support/case_name.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace Qorv_Rillwright::Scripts::Core::Extension;

// ---- FormatNumber ----------------------------------------------------------------------------

struct FormatCase {
    int n;
    const char* text;
};

// Each table row runs as its own test, so a wrong abbreviation names the number that failed and
// does not stop the rows after it.
class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, Abbreviates) {
    EXPECT_EQ(ExtensionString::FormatNumber(GetParam().n), GetParam().text);
}

// The rows sit on both sides of each change of unit and of digit count: 999 and 1000, 99999 and
// 100000, 999999 and 1000000. The kept decimal is not plain rounding: 1299 gives 1.3K, but 1950
// stays at 1.9K while 1955 becomes 2K, and 99999 gives 99.9K rather than 100K. The last row is the
// largest 32-bit int. Test names are built from n, and GoogleTest needs them unique, so a value
// may appear once.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatNumberTest,
    ::testing::Values(
        FormatCase{-5, "-5"}, FormatCase{0, "0"}, FormatCase{999, "999"}, FormatCase{1000, "1K"},
        FormatCase{1234, "1.2K"}, FormatCase{1299, "1.3K"}, FormatCase{1950, "1.9K"},
        FormatCase{1955, "2K"}, FormatCase{9999, "10K"}, FormatCase{10000, "10K"},
        FormatCase{10150, "10.1K"}, FormatCase{99999, "99.9K"}, FormatCase{100000, "100K"},
        FormatCase{123456, "123K"}, FormatCase{999999, "999K"}, FormatCase{1000000, "1M"},
        FormatCase{1234567, "1.2M"}, FormatCase{99999999, "99.9M"}, FormatCase{100000000, "100M"},
        FormatCase{123456789, "123M"}, FormatCase{1000000000, "1B"}, FormatCase{1005000000, "1B"},
        FormatCase{1015000000, "1.01B"}, FormatCase{2147483647, "2.14B"}),
    [](const auto& info) { return rwtest::CaseName("n", info.param.n); });

// ---- RecalculateNormals ------------------------------------------------------------------------

// A unit cube with four own vertices per face (24 vertices, 12 triangles), outward normals.
engine::Mesh Cube() {
    // Corners 0 to 3 lie in the plane z = 0 and corners 4 to 7 repeat them in the same order at z
    // = 1, so corner k + 4 is straight across from corner k.
    const glm::vec3 c[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    // Corner indices per face, wound clockwise seen from outside (left-handed).
    const int faces[6][4] = {{0, 3, 2, 1}, {5, 6, 7, 4}, {4, 7, 3, 0},
                             {1, 2, 6, 5}, {3, 7, 6, 2}, {4, 0, 1, 5}};
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
    for (const auto& f : faces) {
        // Read before the four corners are pushed, so it is the index of this face's first vertex.
        // The second face has base 4 and gets the triangles 4, 5, 6 and 4, 6, 7.
        const int base = static_cast<int>(vertices.size());
        for (int k = 0; k < 4; ++k)
            vertices.push_back(c[f[k]]);
        // Splits the quad along its 0-2 diagonal. Both triangles keep the winding of the face, so
        // their normals agree. Corners 0 and 2 belong to two triangles, corners 1 and 3 to one.
        for (int k : {0, 1, 2, 0, 2, 3})
            triangles.push_back(base + k);
    }
    engine::Mesh mesh;
    mesh.SetVertices(vertices);
    mesh.SetTriangles(triangles);
    return mesh;
}

// Neighbouring cube faces stand 90 degrees apart, so with a limit of 0 no vertex may pick up a
// normal from another face, even though three faces have a vertex at each corner position.
TEST(ExtensionMeshTest, AngleZeroKeepsCubeCornersHard) {
    engine::Mesh mesh = Cube();
    ExtensionMesh::RecalculateNormals(mesh, 0.0f);
    // A fatal check, because the loop below indexes the normals up to 23 and would read past the
    // end of a shorter list.
    ASSERT_EQ(mesh.normals().size(), 24u);
    // One normal per face in the row order of Cube(): z = 0, z = 1, x = 0, x = 1, y = 1, y = 0.
    const glm::vec3 expected[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0},
                                   {1, 0, 0},  {0, 1, 0}, {0, -1, 0}};
    // Integer division turns a vertex into its face: vertex 9 belongs to face 2, whose normal is
    // -x.
    for (int v = 0; v < 24; ++v)
        EXPECT_LT(glm::length(mesh.normals()[v] - expected[v / 4]), 1e-5f) << "vertex " << v;
}

// With a limit of 180 degrees the three faces that meet at a corner all contribute. The checks ask
// for the general direction and not for an exact diagonal, because the quad split gives a face one
// or two triangles at a corner and an average over triangles may lean to one axis.
TEST(ExtensionMeshTest, AngleOneEightyAveragesEveryFaceAtAPosition) {
    engine::Mesh mesh = Cube();
    ExtensionMesh::RecalculateNormals(mesh, 180.0f);
    const auto& vertices = mesh.vertices();
    for (int v = 0; v < 24; ++v) {
        const glm::vec3 n = mesh.normals()[v];
        // A sum of several unit normals is not itself of unit length, so this fails if the result
        // is not normalised after averaging.
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
        // Points out of the cube along all three axes: diagonal-ish, not a face normal.
        const glm::vec3 outward = vertices[v] * 2.0f - glm::vec3(1.0f);
        // The outward vector holds -1 or 1 per axis, for example (1, -1, 1) for corner (1, 0, 1),
        // so the product is positive when the normal leans outward on that axis. Weights of 2, 1,
        // 1 would give about 0.82, 0.41, 0.41 and pass; a flat face normal has two zeros and
        // fails.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_GT(n[axis] * outward[axis], 0.1f) << "vertex " << v << " axis " << axis;
        // Every vertex at the same position gets the same normal.
        for (int w = 0; w < 24; ++w)
            if (vertices[w] == vertices[v]) {
                EXPECT_LT(glm::length(mesh.normals()[w] - n), 1e-5f);
            }
    }
}

// The three points lie on one line, so the cross product of the edges is zero and has no
// direction. The result must be an exact zero vector: dividing by the zero length would give NaN,
// which compares unequal and fails the test.
TEST(ExtensionMeshTest, DegenerateFacesGiveZeroNormals) {
    engine::Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    mesh.SetTriangles({0, 1, 2});
    ExtensionMesh::RecalculateNormals(mesh, 60.0f);
    for (const glm::vec3& n : mesh.normals())
        EXPECT_EQ(n, glm::vec3(0.0f));
}

TEST(ExtensionMeshTest, VertexKeyRoundsToTheToleranceAndHashesByFnv) {
    using Key = ExtensionMesh::VertexKey;
    // Coordinates are scaled by 100000 and rounded: 0.000001 becomes 0.1 and lands on 0, while
    // 0.00002 becomes 2 and stays distinct. Positions that share a key count as one.
    EXPECT_EQ(Key({0.000001f, 0, 0}), Key({0, 0, 0}));
    EXPECT_FALSE(Key({0.00002f, 0, 0}) == Key({0, 0, 0}));
    const Key key({1.0f, -2.0f, 0.5f});
    // The sign survives the scaling, so mirrored positions such as -2 and 2 get different keys.
    EXPECT_EQ(key._x, 100000);
    EXPECT_EQ(key._y, -200000);
    EXPECT_EQ(key._z, 50000);
    // Rebuilds the expected hash step by step in 64 bits: xor in a field, then multiply. Unsigned
    // arithmetic wraps, so the overflow is well defined. The order x, y, z matters, and a negative
    // field is sign-extended by the cast before it is mixed in.
    uint64_t h = 2166136261u;
    for (int64_t field : {key._x, key._y, key._z})
        h = (h ^ static_cast<uint64_t>(field)) * 16777619u;
    // The upper half is folded into the lower one before the cut to 32 bits, so the high bits
    // still affect the result.
    EXPECT_EQ(key.GetHashCode(), static_cast<int32_t>(static_cast<uint32_t>(h ^ (h >> 32))));
}

// ---- ExtensionVector ---------------------------------------------------------------------------

TEST(ExtensionVectorTest, AnglesAndDirections) {
    // Angles are in degrees, counted from the positive x axis, so straight up is 90.
    EXPECT_NEAR(ExtensionVector::Angle(glm::vec2(0, 1)), 90.0f, 1e-4f);
    // The 3D form measures in the x-z plane and ignores y. The height of 5 here and in the next
    // check would change the result if it took part.
    EXPECT_NEAR(ExtensionVector::Angle(glm::vec3(-1, 5, 0)), 180.0f, 1e-4f);
    EXPECT_NEAR(ExtensionVector::Angle(glm::vec3(0, 5, -1)), -90.0f, 1e-4f);
    // The result is the angle of the first point minus the second: (0, 0) - (1, 1) is (-1, -1),
    // which lies at -135 degrees. Swapping the arguments would turn it by 180 degrees, to 45.
    EXPECT_NEAR(ExtensionVector::Direction({0, 0}, {1, 1}), -135.0f, 1e-4f);
}

TEST(ExtensionVectorTest, CrossFindsWhereTwoLinesMeet) {
    // Slanted AB, then horizontal AB (the second branch).
    const glm::vec2 p =
        ExtensionVector::Cross(glm::vec2(0, 0), glm::vec2(2, 2), glm::vec2(0, 2), glm::vec2(2, 0));
    // The lines are y = x and y = 2 - x, which meet at (1, 1).
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    // AB is the level line y = 1 and the other line is the upright x = 3. An upright line has no
    // finite slope, so this pair also covers the case where a slope formula would divide by zero.
    const glm::vec2 h =
        ExtensionVector::Cross(glm::vec2(0, 1), glm::vec2(5, 1), glm::vec2(3, 0), glm::vec2(3, 4));
    EXPECT_NEAR(h.x, 3.0f, 1e-5f);
    EXPECT_NEAR(h.y, 1.0f, 1e-5f);
    // The 3D form intersects in the x-z plane. All four inputs are at height 7, yet the result has
    // y = 0, so a caller that needs the height must put it back.
    const glm::vec3 g = ExtensionVector::Cross(glm::vec3(0, 7, 0), glm::vec3(2, 7, 2),
                                               glm::vec3(0, 7, 2), glm::vec3(2, 7, 0));
    EXPECT_NEAR(g.x, 1.0f, 1e-5f);
    EXPECT_EQ(g.y, 0.0f);
    EXPECT_NEAR(g.z, 1.0f, 1e-5f);
}

// Each segment must have its end points strictly on opposite sides of the line through the other,
// and both conditions have to hold.
TEST(ExtensionVectorTest, SegmentsCrossOnlyWhenEachSplitsTheOther) {
    struct Case {
        glm::vec3 p1, p2, p3, p4;
        bool crosses;
    };
    // In the third row the lines z = x and z = 6 - x meet at x = 3, inside the second segment but
    // beyond the first, which ends at x = 1. In the fourth, p4 = (1, 0, 1) lies exactly on the
    // first segment, so its side value is zero and must not count as either side.
    const Case cases[] = {
        {{0, 0, 0}, {2, 0, 2}, {0, 0, 2}, {2, 0, 0}, true},
        {{0, 0, 0}, {2, 0, 2}, {0, 0, 2}, {0, 0, 3}, false},  // same side
        {{0, 0, 0}, {1, 0, 1}, {2, 0, 4}, {4, 0, 2}, false},  // line crosses, segment does not
        {{0, 0, 0}, {2, 0, 2}, {0, 0, 2}, {1, 0, 1}, false},  // touching is not crossing
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtensionVector::AreLineSegmentsIntersectingDotProduct(c.p1, c.p2, c.p3, c.p4),
                  c.crosses);
}

// ---- ExtensionSprite ---------------------------------------------------------------------------

class ExtensionEngineTest : public rwtest::EngineTest {};

// SetAlpha has two forms: given a colour it returns a changed one, given a sprite renderer or an
// image it writes the new colour back to the component. Red, green and blue must come through
// unchanged in both.
TEST_F(ExtensionEngineTest, SetAlphaKeepsTheTint) {
    const engine::Color tint(0.2f, 0.4f, 0.6f, 1.0f);
    EXPECT_EQ(ExtensionSprite::SetAlpha(tint, 0.5f), engine::Color(0.2f, 0.4f, 0.6f, 0.5f));
    engine::Object* object = engine::Object::Create("Icon");
    auto* sprite = object->AddComponent<engine::SpriteRenderer>();
    sprite->SetColor(tint);
    ExtensionSprite::SetAlpha(*sprite, 0.25f);
    EXPECT_EQ(sprite->color(), engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(tint);
    ExtensionSprite::SetAlpha(*image, 0.0f);
    EXPECT_EQ(image->color(), engine::Color(0.2f, 0.4f, 0.6f, 0.0f));
}

// ---- LayerMaskExtension ------------------------------------------------------------------------

TEST_F(ExtensionEngineTest, LayerMaskTests) {
    // A name's position in the list is its layer number, so "Player", the ninth entry, is layer 8
    // and matches bit 8 of the mask below.
    engine::LayerMask::SetLayerNames(
        {"Default", "TransparentFX", "", "", "", "", "", "", "Player"});
    // Layers 1 and 8, which is 2 + 256 = 258. Layer 0 is left out so that "Default" can serve as
    // the negative case.
    const int mask = (1 << 1) | (1 << 8);
    EXPECT_EQ(LayerMaskExtension::Inverse(mask), ~mask);
    EXPECT_EQ(LayerMaskExtension::Inverse(engine::LayerMask(1u)).value, ~1u);
    EXPECT_EQ(LayerMaskExtension::Combined(1, 4), 5);
    EXPECT_EQ(LayerMaskExtension::Combined(engine::LayerMask(1u), engine::LayerMask(4u)).value, 5u);
    EXPECT_TRUE(LayerMaskExtension::Includes(mask, 8));
    EXPECT_FALSE(LayerMaskExtension::Includes(mask, 0));
    EXPECT_TRUE(LayerMaskExtension::Includes(mask, 33));  // modulo 32: bit 1
    // A negative layer wraps as well: -1 modulo 32 is 31, the top bit.
    EXPECT_TRUE(LayerMaskExtension::Includes(engine::LayerMask(1u << 31), -1));
    EXPECT_TRUE(LayerMaskExtension::Includes(mask, "Player"));
    EXPECT_FALSE(LayerMaskExtension::Includes(mask, "Default"));
    // The mask has every bit set, so false can only come from the failed name lookup. If an
    // unknown name were passed on as layer -1, it would wrap to 31 and be reported as included.
    EXPECT_FALSE(LayerMaskExtension::Includes(-1, "NoSuchLayer"));
    EXPECT_TRUE(LayerMaskExtension::Includes(engine::LayerMask(1u << 8), "Player"));
    EXPECT_TRUE(LayerMaskExtension::IncludesAll(mask, {1, 8}));
    EXPECT_FALSE(LayerMaskExtension::IncludesAll(mask, {1, 2}));
    // With no layers to test, IncludesAll is true even for an empty mask and IncludesAny is false
    // even for a full one, as usual for "all" and "any" over nothing.
    EXPECT_TRUE(LayerMaskExtension::IncludesAll(0, {}));
    EXPECT_TRUE(LayerMaskExtension::IncludesAny(mask, std::vector<int>{2, 8}));
    EXPECT_FALSE(LayerMaskExtension::IncludesAny(engine::LayerMask(~0u), {}));
    EXPECT_FALSE(LayerMaskExtension::IncludesAny(mask, {0, 2}));
    // The names are set on the class, not on an object that this test owns, so the list is cut
    // back for the tests that run afterwards.
    engine::LayerMask::SetLayerNames({"Default"});
}

// ---- ExtensionList -----------------------------------------------------------------------------

TEST(ExtensionListTest, Shortcuts) {
    std::vector<std::string> list{"a", "b", "c"};
    // Last and Peek only read. Dequeue also removes the front item, which is why the list is
    // compared after it.
    EXPECT_EQ(ExtensionList::Last(list), "c");
    EXPECT_EQ(ExtensionList::Peek(list), "a");
    EXPECT_EQ(ExtensionList::Dequeue(list), "a");
    EXPECT_EQ(list, (std::vector<std::string>{"b", "c"}));
    // A const array of fixed size cannot lose items, so the reading helpers must work without
    // asking the container for any change.
    const std::array<int, 3> array{4, 5, 6};
    EXPECT_EQ(ExtensionList::Last(array), 6);
    EXPECT_EQ(ExtensionList::Peek(array), 4);

    // Both ends hold 'a', so the returned value alone does not tell which one was taken. The
    // remaining b, a shows that the front one went and the order of the rest was kept.
    std::deque<char> trimmed{'a', 'b', 'a'};
    EXPECT_EQ(ExtensionList::Trim(trimmed), 'a');
    EXPECT_EQ(trimmed, (std::deque<char>{'b', 'a'}));

    // Two keys share the value 1. A std::map walks its keys in sorted order, so "y" is found
    // before "z".
    const std::map<std::string, int> dictionary{{"x", 2}, {"y", 1}, {"z", 1}};
    EXPECT_EQ(ExtensionList::KeyByValue(dictionary, 1), "y");
    EXPECT_EQ(ExtensionList::KeyByValue(dictionary, 9), "");
}

// Each helper has to check for an empty container before it touches an element, since reading the
// front or back of an empty vector is undefined behaviour. The zero-length array covers the same
// rule for a fixed-size type.
TEST(ExtensionListTest, EmptyListsThrow) {
    std::vector<int> empty;
    const std::array<int, 0> none{};
    EXPECT_THROW(ExtensionList::Last(empty), std::out_of_range);
    EXPECT_THROW(ExtensionList::Peek(none), std::out_of_range);
    EXPECT_THROW(ExtensionList::Dequeue(empty), std::out_of_range);
    EXPECT_THROW(ExtensionList::Trim(empty), std::out_of_range);
    EXPECT_THROW(ExtensionList::GetRandomItem(empty), std::out_of_range);
}

TEST(ExtensionListTest, RandomItemCoversEveryIndex) {
    // The fixed seed makes the 300 draws the same in every run, so this cannot fail by chance from
    // one run to the next.
    engine::Random random(7);
    const std::array<int, 3> items{10, 20, 30};
    std::map<int, int> seen;
    for (int i = 0; i < 300; ++i)
        ++seen[ExtensionList::GetRandomItem(items, random)];
    EXPECT_EQ(seen.size(), 3u);
    // The extreme words reach both ends.
    auto low = engine::Random::Scripted({0u});
    // The lowest word must map to index 0 and the highest to index 2. An upper bound that is off
    // by one would miss 30 or read past the array.
    auto high = engine::Random::Scripted({0xFFFFFFFFu});
    EXPECT_EQ(ExtensionList::GetRandomItem(items, low), 10);
    EXPECT_EQ(ExtensionList::GetRandomItem(items, high), 30);
}

// ---- RandomBool --------------------------------------------------------------------------------

TEST(ExtensionRandomBoolTest, BoundsOfChance) {
    // The results below fit a draw from 1 up to, but not including, the second argument, with true
    // when the draw is less than the first. A chance of 1 in 10 is then never met and 10 in 10 is
    // always met. With (2, 2) the only possible draw is 1, and 1 < 2 holds.
    engine::Random random(3);
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(Extension::RandomBool(1, 10, random));
        EXPECT_TRUE(Extension::RandomBool(10, 10, random));
        EXPECT_TRUE(Extension::RandomBool(2, 2, random));
    }
    auto low = engine::Random::Scripted({0u});
    auto high = engine::Random::Scripted({0xFFFFFFFFu});
    EXPECT_TRUE(Extension::RandomBool(2, 10, low));    // draws 1
    // This pins the strict comparison: 9 < 9 is false, while "less or equal" would give true.
    EXPECT_FALSE(Extension::RandomBool(9, 10, high));  // draws 9
}

// ---- Component copier --------------------------------------------------------------------------

class Crate : public engine::Component, public CopyableState<Crate> {
    RW_COMPONENT("Qorv_Rillwright.Tests.Crate")
public:
    // Has to be spelled out, because declaring the copy constructor below stops the compiler from
    // supplying a default one.
    Crate() = default;
    // CopyableState<Crate> is not in the initialiser list, so that base is default-constructed and
    // only the component base and the two fields are copied.
    Crate(const Crate& other) : Component(other), weight(other.weight), label(other.label) {}
    // The tests read 1 and "crate" as the sign that nothing was copied, so copied values must
    // differ from these defaults.
    int weight = 1;
    std::string label = "crate";

protected:
    // Only fields assigned here reach the target. A new field in Crate needs a line here and in
    // the copy constructor.
    void CopyState(const Crate& other) override {
        weight = other.weight;
        label = other.label;
    }
};

// Adds no state of its own; it exists to be a different registered type that still is a Crate.
class BigCrate : public Crate {
    RW_COMPONENT("Qorv_Rillwright.Tests.BigCrate")
};

// Has no CopyableState base, so there is no way to copy its state even between two objects of this
// same type.
class Barrel : public engine::Component {
    RW_COMPONENT("Qorv_Rillwright.Tests.Barrel")
};

// GetCopyOf demands the same type on both sides, unlike CopyStateFrom in the next test, which
// accepts a derived source.
TEST_F(ExtensionEngineTest, CopiesStateOnlyBetweenExactTypes) {
    engine::Object* object = engine::Object::Create("Store");
    auto* source = object->AddComponent<Crate>();
    source->weight = 7;
    source->label = "heavy";
    auto* target = object->AddComponent<Crate>();
    // On success the target itself is returned, so a call can be chained; a refusal gives null.
    EXPECT_EQ(ExtensionComponent::GetCopyOf<Crate>(target, source), target);
    EXPECT_EQ(target->weight, 7);
    EXPECT_EQ(target->label, "heavy");

    auto* big = object->AddComponent<BigCrate>();
    // A BigCrate is a Crate, but the types are not identical, so the copy is refused and the
    // weight stays at its default of 1 instead of 7.
    EXPECT_EQ(ExtensionComponent::GetCopyOf<Crate>(big, source), nullptr);
    EXPECT_EQ(big->weight, 1);

    auto* added = Extension::AddComponent<Crate>(*object, source);
    ASSERT_NE(added, nullptr);
    // The lookup also counts derived types: source, target, the BigCrate and the new crate make
    // four.
    EXPECT_EQ(added->gameObject().GetComponents<Crate>().size(), 4u);
    EXPECT_EQ(added->label, "heavy");

    // The types match here, but the type cannot be copied. The result is null plus an error line
    // that names the type, so the log shows which component lacks support.
    auto* barrel = object->AddComponent<Barrel>();
    auto* other = object->AddComponent<Barrel>();
    EXPECT_EQ(ExtensionComponent::GetCopyOf<Barrel>(barrel, other), nullptr);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Qorv_Rillwright.Tests.Barrel"));
    // A missing source throws, and the count below shows that no half-made third Barrel is left on
    // the object.
    EXPECT_THROW(Extension::AddComponent<Barrel>(*object, nullptr), std::invalid_argument);
    EXPECT_EQ(object->GetComponents<Barrel>().size(), 2u);
}

TEST_F(ExtensionEngineTest, CopyStateFromRefusesAComponentOfAnotherType) {
    engine::Object* object = engine::Object::Create("Store");
    auto* crate = object->AddComponent<Crate>();
    auto* barrel = object->AddComponent<Barrel>();
    // A refusal returns false and must leave both fields as they were, not partly overwritten.
    EXPECT_FALSE(crate->CopyStateFrom(*barrel));
    EXPECT_EQ(crate->weight, 1);
    EXPECT_EQ(crate->label, "crate");

    // A derived crate is a crate: its own part of the state is what a Crate copies.
    auto* big = object->AddComponent<BigCrate>();
    big->weight = 9;
    EXPECT_TRUE(crate->CopyStateFrom(*big));
    EXPECT_EQ(crate->weight, 9);
}

}  // namespace
