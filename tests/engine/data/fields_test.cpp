/*
 * Checks that a field table turns a component or plain struct into JSON and back, and that bad
 * JSON values are reported without stopping the rest of the load. The fixture builds two objects
 * with a Mover each and gives them numeric ids. FieldReader resolves references through that
 * table, and the writers made by the fixture search it backwards, so both directions have to agree
 * on the same ids. Round-trip tests write, parse the dumped text into a second instance, then
 * write again and compare. Refusal tests read faulty input and look for the logged error line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "engine/base/euler.h"
#include "engine/data/component_types.h"
#include "engine/data/resources.h"
#include "tests/engine/data/data_fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace datatest {
namespace {

// A plain struct rather than a component: RW_FIELDS is enough for ReadFields and WriteFields to
// handle it. It covers narrow and wide integers, packed bools, nested vectors, events with and
// without an argument, and a reference to the base EngineObject type.
struct Extras {
    std::vector<bool> bits;
    uint8_t small = 0;
    int64_t big = 0;
    std::vector<std::vector<int>> grid;
    glm::ivec2 cell{0};
    engine::DesignerEvent<> ping;
    engine::DesignerEvent<std::string> text;
    engine::Ref<engine::EngineObject> any;
    RW_FIELDS(Extras, bits, small, big, grid, cell, ping, text, any)
};

class FieldTableTest : public DataTest {
protected:
    // The asset file is written before Install(), and the objects are created before ids is
    // filled, because ids stores their addresses.
    void SetUp() override {
        DataTest::SetUp();
        Write("assets/Main.json", R"({"type": "GameSettings", "gameScenes": ["Level1"]})");
        Install();
        a = engine::Object::Create("A");
        b = engine::Object::Create("B");
        ma = a->AddComponent<Mover>();
        mb = b->AddComponent<Mover>();
        // Ids 1 and 2 are objects, 3 and 4 are the Movers on them. Id 5 is an object given no
        // Mover, so it resolves as an id but cannot satisfy a Mover reference.
        ids = {{1, a}, {2, b}, {3, ma}, {4, mb}, {5, engine::Object::Create("D")}};
    }
    // Reads `fields` into a fresh Mover on a new object.
    Mover* ReadInto(const std::string& fields) {
        // A new object per call means that the values read start from the defaults of Mover, not
        // from an earlier read. The names "scene.json" and "object 'C'" given to the reader are
        // the ones the error line checks look for.
        auto* m = engine::Object::Create("C")->AddComponent<Mover>();
        engine::FieldReader r("scene.json", "object 'C'", &ids);
        engine::ReadFields(engine::DataJson::parse(fields), *m, r);
        return m;
    }
    // Makes a writer whose localId is the reverse of ids: it walks the table and compares
    // addresses, so b gives 2 and mb gives 4. An object outside the table gives nullopt, which the
    // writer reports as an error. The lambda captures this, so the writer must not outlive the
    // fixture.
    engine::FieldWriter Writer() {
        engine::FieldWriter w("object 'A'");
        w.localId = [this](const engine::EngineObject& o) -> std::optional<int64_t> {
            for (auto& [id, p] : ids)
                if (p == &o) return id;
            return std::nullopt;
        };
        return w;
    }
    engine::Object* a = nullptr;
    engine::Object* b = nullptr;
    Mover* ma = nullptr;
    Mover* mb = nullptr;
    engine::LocalIds ids;
};

// Sets the fields of ma, writes them, reads the text into a second Mover and compares field by
// field. The closing rewrite compares the whole JSON at once, which also covers members without a
// check of their own.
TEST_F(FieldTableTest, EveryKindRoundTrips) {
    auto* settings = engine::Resources::Load<GameSettings>("Main");
    ASSERT_NE(settings, nullptr);
    ma->flag = true;
    ma->count = -7;
    ma->speed = 2.5f;
    // Non-ASCII text shows that multi-byte characters survive both dump() and parse().
    ma->label = "Загрузка завершена!";
    ma->offset = {1, 2, 3};
    ma->turn = engine::EulerDegreesToQuat({0, 90, 0});
    ma->kind = Kind::Stone;
    ma->unnamed = Unnamed::B;
    ma->colour = {0.5f, 0.25f, 1.0f, 0.75f};
    ma->target = b;
    ma->peer = mb;
    ma->anchor = &b->transform();
    // The trailing nullptr must come back as an empty slot, not be dropped from the list.
    ma->points = {a, b, nullptr};
    ma->waypoints.resize(2);
    ma->waypoints[0].at = {4, 5};
    ma->waypoints[0].marks = {1, 2};
    ma->waypoints[1].wait = 0.125;
    ma->waypoints[1].marker = a;
    ma->settings = settings;
    // One listener per argument mode. Raise(true) should pass true through the Dynamic one,
    // nothing to OpenWindow, and the stored false through the Static one.
    ma->onToggle.AddDesignerListener({mb, "SetFlag", engine::ListenerArgMode::Dynamic, {}});
    ma->onToggle.AddDesignerListener({settings, "OpenWindow", engine::ListenerArgMode::None, {}});
    ma->onToggle.AddDesignerListener({mb, "SetFlag", engine::ListenerArgMode::Static, false});
    ma->inventory.items = {{"wood", 3}, {"stone", 1}};

    auto w = Writer();
    const engine::DataJsonOut written = engine::WriteFields(*ma, w);
    EXPECT_EQ(w.errorCount(), 0);
    // A named enum value is written as its name, while unnamed is written as its number. Object
    // and component references become ids, and an asset reference becomes the asset's name.
    EXPECT_EQ(written["kind"], "Stone");
    EXPECT_EQ(written["unnamed"], 1);
    EXPECT_EQ(written["target"], 2);
    EXPECT_EQ(written["peer"], 4);
    EXPECT_EQ(written["settings"], "Main");
    // The keys are expected in sorted order, stone before wood, although the items were listed the
    // other way round.
    EXPECT_EQ(written["inventory"]["keyData"], engine::DataJsonOut::parse(R"(["stone","wood"])"));

    Mover* copy = ReadInto(written.dump());
    EXPECT_EQ(Errors(), 0u) << ::testing::PrintToString(ErrorLines());
    EXPECT_TRUE(copy->flag);
    EXPECT_EQ(copy->count, -7);
    EXPECT_EQ(copy->speed, 2.5f);
    EXPECT_EQ(copy->label, "Загрузка завершена!");
    EXPECT_EQ(copy->offset, glm::vec3(1, 2, 3));
    // The dot product of two equal unit quaternions is 1, so a tolerance here absorbs rounding
    // from the conversion. A copy with all signs flipped would give -1 and fail.
    EXPECT_NEAR(glm::dot(copy->turn, ma->turn), 1.0f, 1e-6f);
    EXPECT_EQ(copy->kind, Kind::Stone);
    EXPECT_EQ(copy->unnamed, Unnamed::B);
    EXPECT_EQ(copy->colour, ma->colour);
    EXPECT_EQ(copy->target.get(), b);
    EXPECT_EQ(copy->peer.get(), mb);
    EXPECT_EQ(copy->anchor.get(), &b->transform());
    EXPECT_THAT(copy->points, ElementsAre(engine::Ref<engine::Object>(a),
                                          engine::Ref<engine::Object>(b), nullptr));
    ASSERT_EQ(copy->waypoints.size(), 2u);
    EXPECT_EQ(copy->waypoints[0].at, glm::vec2(4, 5));
    EXPECT_THAT(copy->waypoints[0].marks, ElementsAre(1, 2));
    EXPECT_EQ(copy->waypoints[1].wait, 0.125);
    EXPECT_EQ(copy->waypoints[1].marker.get(), a);
    EXPECT_EQ(copy->waypoints[1].restored, 1);
    EXPECT_EQ(copy->settings.get(), settings);
    EXPECT_EQ(copy->inventory.items, ma->inventory.items);

    // Raised on the copy, but the listeners point at the original mb and settings. The Dynamic
    // listener logs "on" from true, the Static one logs "off" from its stored false, and opened
    // goes up once.
    copy->onToggle.Raise(true);
    EXPECT_THAT(mb->toggles, ElementsAre("on", "off"));
    EXPECT_EQ(settings->opened, 1);

    // A fresh writer starts with its own error count. The copy refers to the same objects through
    // the same ids, so its JSON must match the first one exactly.
    auto w2 = Writer();
    EXPECT_EQ(engine::WriteFields(*copy, w2), written);
}

TEST_F(FieldTableTest, LessCommonKindsRoundTrip) {
    Extras e;
    e.bits = {true, false, true};
    // 200 fits an unsigned byte but would turn into -56 if it passed through a signed one.
    e.small = 200;
    // Minus 2 to the power 40 needs more than 32 bits. Its low 32 bits are zero, so a truncated
    // value would read back as 0.
    e.big = -(int64_t{1} << 40);
    // The empty middle row must keep its place, or {2, 3} would move from index 2 to index 1.
    e.grid = {{1}, {}, {2, 3}};
    e.cell = {-4, 9};
    e.ping.AddDesignerListener({mb, "Bump", engine::ListenerArgMode::None, {}});
    e.text.AddDesignerListener({b, "SetActive", engine::ListenerArgMode::Static, true});
    e.any = engine::Resources::Load("Main");
    auto w = Writer();
    const auto written = engine::WriteFields(e, w);
    Extras back;
    engine::FieldReader r("scene.json", "object 'C'", &ids);
    engine::ReadFields(engine::DataJson::parse(written.dump()), back, r);
    EXPECT_EQ(Errors(), 0u) << ::testing::PrintToString(ErrorLines());
    EXPECT_EQ(back.bits, e.bits);
    EXPECT_EQ(back.small, 200);
    EXPECT_EQ(back.big, e.big);
    EXPECT_EQ(back.grid, e.grid);
    EXPECT_EQ(back.cell, e.cell);
    EXPECT_EQ(back.any.get(), e.any.get());
    // Only the event that was read back is raised, so a count of 1 means its listener was restored
    // once and is bound to mb. The text event is not raised; the rewrite below compares it.
    back.ping.Raise();
    EXPECT_EQ(mb->count, 1);
    auto w2 = Writer();
    EXPECT_EQ(engine::WriteFields(back, w2), written);
}

// The first type to hold a short name keeps it. The second registration logs an error, yet its
// type can still be found by full name.
TEST_F(FieldTableTest, ATakenShortComponentNameIsRefused) {
    engine::ComponentTypes::Register<FastMover>("Mover");
    EXPECT_TRUE(HasError("short name 'Mover' is taken by Tests.Data.Mover"));
    EXPECT_EQ(engine::ComponentTypes::Find("Mover")->full_name, "Tests.Data.Mover");
    EXPECT_EQ(engine::ComponentTypes::Find("Tests.Data.FastMover")->full_name,
              "Tests.Data.FastMover");
    // The short name asked for was "Mover", and its refusal does not make the registry invent
    // another one from the class name.
    EXPECT_EQ(engine::ComponentTypes::Find("FastMover"), nullptr);
}

// Registered types cast the component they are handed; a component of another type must be
// refused, never read as that type.
TEST_F(FieldTableTest, RegisteredTypesRefuseAComponentOfAnotherType) {
    auto fast = engine::ComponentTypes::Find("Tests.Data.FastMover");
    ASSERT_NE(fast, nullptr);
    engine::FieldReader r("scene.json", "object 'A'", &ids);
    auto w = Writer();
    // ma is a plain Mover, so the cast to the derived FastMover fails. It has to throw before a
    // field is touched, since boost does not exist in that object.
    EXPECT_THROW(fast->read_fields(*ma, engine::DataJson::parse(R"({"boost": 5})"), r),
                 std::bad_cast);
    EXPECT_THROW(fast->write_fields(*ma, w), std::bad_cast);

    // Here the component and the type info disagree, and in the next call there is no component at
    // all. The count of 1 afterwards shows that neither call left something attached to a.
    EXPECT_THROW(a->AddComponent(std::make_unique<Mover>(), *fast->info), std::invalid_argument);
    EXPECT_THROW(a->AddComponent(nullptr, *fast->info), std::invalid_argument);
    EXPECT_EQ(a->GetComponents<Mover>().size(), 1u);
    // The entry's own type is taken, and a derived component passes for its base's fields.
    auto* added = dynamic_cast<FastMover*>(a->AddComponent(fast->create(), *fast->info));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->TypeName(), "Tests.Data.FastMover");
    engine::ComponentTypes::Find("Tests.Data.Mover")
        ->read_fields(*added, engine::DataJson::parse(R"({"count": 4})"), r);
    EXPECT_EQ(added->count, 4);
}

// One faulty input: the test name suffix, the JSON fields, and a part of the error text that must
// appear.
struct BadValueCase {
    const char* name;
    std::string fields;  // merged with "count": 5, which must still load
    std::string fragment;
};

class BadValueTable : public FieldTableTest, public ::testing::WithParamInterface<BadValueCase> {};

// Adds a good count to the faulty fields, reads them, and expects count to be loaded and exactly
// one error. A second error caused by the same fault would fail the test as well.
TEST_P(BadValueTable, OneErrorLineNamingFileObjectAndFieldAndTheRestLoads) {
    const BadValueCase& c = GetParam();
    auto fields = engine::DataJson::parse(c.fields);
    fields["count"] = 5;
    Mover* m = ReadInto(fields.dump());
    EXPECT_EQ(m->count, 5);
    ASSERT_EQ(Errors(), 1u) << ::testing::PrintToString(ErrorLines());
    const std::string line = ErrorLines().front();
    EXPECT_THAT(line, HasSubstr("Designer data: scene.json: object 'C', field '"));
    EXPECT_THAT(line, HasSubstr(c.fragment));
}

// Each row must cause exactly one error, so any extra field in it has to be valid: in Fraction,
// speed takes the whole number 1 and only unnamed fails on 1.5. The ids come from the fixture: 99
// is unknown, 5 is an object without a Mover, 2 is b and 4 is mb. Nested faults carry their path,
// as in 'waypoints[1].wait'.
INSTANTIATE_TEST_SUITE_P(
    Values, BadValueTable,
    ::testing::Values(
        BadValueCase{"Bool", R"({"flag": 1})", "field 'flag': must be true or false"},
        BadValueCase{"Fraction", R"({"speed": 1, "unnamed": 1.5})",
                     "'unnamed': must be a whole number"},
        BadValueCase{"IntRange", R"({"unnamed": 300})", "field 'unnamed': is out of range"},
        BadValueCase{"Number", R"({"speed": "fast"})", "field 'speed': must be a number"},
        BadValueCase{"EnumName", R"({"kind": "Iron"})",
                     "unknown value 'Iron' (one of None, Wood, Stone)"},
        BadValueCase{"VectorSize", R"({"offset": [1, 2]})",
                     "'offset': must be an array of 3 numbers"},
        BadValueCase{"VectorElement", R"({"offset": [1, "x", 3]})",
                     "'offset[1]': must be a number"},
        BadValueCase{"Rotation", R"({"turn": [0, 0, 0, 0]})", "'turn': is not a rotation"},
        BadValueCase{"Colour", R"({"colour": "#12345"})", "'colour': must be a colour text"},
        BadValueCase{"UnknownField", R"({"nope": 1})", "field 'nope': no such field"},
        BadValueCase{"NestedRecord", R"({"waypoints": [{"at": [1, 2]}, {"wait": "x"}]})",
                     "'waypoints[1].wait': must be a number"},
        BadValueCase{"UnknownId", R"({"target": 99})",
                     "'target': no object or component with id 99"},
        BadValueCase{"WrongIdKind", R"({"peer": 5})", "'peer': id 5 is not a Tests.Data.Mover"},
        BadValueCase{"MissingTemplate", R"({"target": "Ghost"})",
                     "'target': template 'Ghost' was not found"},
        BadValueCase{"MissingAsset", R"({"settings": "Nope"})",
                     "'settings': asset 'Nope' was not found"},
        BadValueCase{"TemplateForAsset", R"({"settings": {"template": "X"}})",
                     "'settings': must be null, an asset name"},
        BadValueCase{"UnknownOperation", R"({"onToggle": [{"target": 2, "operation": "Fly"}]})",
                     "'onToggle[0]': Object 'B' has no bindable operation 'Fly'"},
        BadValueCase{"BadStaticArg",
                     R"({"onToggle": [{"target": 4, "operation": "SetFlag", "arg": [1]}]})",
                     "'onToggle[0].arg': must be a bool"},
        BadValueCase{"NoOperation", R"({"onToggle": [{"target": 4}]})",
                     "'onToggle[0].operation': must name an operation"}),
    [](const auto& info) { return std::string(info.param.name); });

// The slot for 77 stays null instead of being removed, so id 2 still lands at index 2.
TEST_F(FieldTableTest, BadVectorElementKeepsItsDefaultAndTheOthersLoad) {
    Mover* m = ReadInto(R"({"points": [1, 77, 2]})");
    EXPECT_THAT(m->points, ElementsAre(engine::Ref<engine::Object>(a), nullptr,
                                       engine::Ref<engine::Object>(b)));
    EXPECT_TRUE(HasError("field 'points[1]': no object or component with id 77"));
}

// Reads into ma, which already holds other values than a new Mover, so that keeping speed at 9 and
// clearing target can both be seen.
TEST_F(FieldTableTest, NullKeepsValuesAndClearsReferences) {
    ma->speed = 9.0f;
    ma->target = b;
    engine::FieldReader r("scene.json", "object 'A'", &ids);
    engine::ReadFields(engine::DataJson::parse(R"({"speed": null, "target": null})"), *ma, r);
    EXPECT_EQ(ma->speed, 9.0f);
    EXPECT_FALSE(ma->target);
    EXPECT_EQ(Errors(), 0u);
}

// Ids are converted to the kind the field wants. Id 4 is mb, so target becomes its object b; id 2
// is b, so peer becomes its Mover; id 3 is ma, so anchor becomes the transform of a.
TEST_F(FieldTableTest, ComponentIdForAnObjectFieldAndObjectIdForAComponentField) {
    Mover* m = ReadInto(R"({"target": 4, "peer": 2, "anchor": 3})");
    EXPECT_EQ(m->target.get(), b);  // the component's object
    EXPECT_EQ(m->peer.get(), mb);   // the object's Mover
    EXPECT_EQ(m->anchor.get(), &a->transform());
    EXPECT_EQ(Errors(), 0u);
}

// Short hex digits are doubled, so #fff is full white, and a missing alpha means 1. Two further
// digits set alpha: 80 is 128 / 255, and 33 is 51 / 255 = 0.2.
TEST_F(FieldTableTest, ColourTexts) {
    // text is raw JSON pasted into the document, which is why the hex forms carry their own quotes
    // and the array does not.
    struct Case {
        std::string text;
        Rgba expected;
    };
    for (const Case& c :
         {Case{R"("#fff")", {1, 1, 1, 1}}, Case{R"("#FF000080")", {1, 0, 0, 128 / 255.0f}},
          Case{R"("#00ff0033")", {0, 1, 0, 0.2f}}, Case{"[0.25, 0.5, 1]", {0.25f, 0.5f, 1, 1}}}) {
        Mover* m = ReadInto(R"({"colour": )" + c.text + "}");
        EXPECT_EQ(m->colour, c.expected) << c.text;
    }
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(FieldTableTest, BaseTableFieldsComeFirst) {
    auto names = engine::FieldNames<FastMover>();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "flag");
    EXPECT_EQ(names.back(), "boost");
    auto* f = engine::Object::Create("F")->AddComponent<FastMover>();
    engine::FieldReader r("scene.json", "object 'F'", &ids);
    // The derived field is given first in the JSON, ahead of two inherited ones, and all three
    // must load.
    engine::ReadFields(engine::DataJson::parse(R"({"boost": 4, "speed": 3, "target": 1})"), *f, r);
    EXPECT_EQ(f->boost, 4.0f);
    EXPECT_EQ(f->speed, 3.0f);
    EXPECT_EQ(f->target.get(), a);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(FieldTableTest, IdsOutsideSceneFilesAreRefused) {
    auto* m = engine::Object::Create("C")->AddComponent<Mover>();
    // This reader gets no id table, so even id 1, which the fixture knows, is refused.
    engine::FieldReader r("assets/X.json", "asset 'X'");
    engine::ReadFields(engine::DataJson::parse(R"({"target": 1})"), *m, r);
    EXPECT_TRUE(HasError("field 'target': ids refer to objects of scene and template files only"));
}

// The new object is not in ids, so localId returns nullopt. The field is then written as null and
// counted as an error, so the output never holds an id that leads nowhere.
TEST_F(FieldTableTest, WritingAReferenceOutsideTheFileIsReported) {
    ma->target = engine::Object::Create("Elsewhere");
    auto w = Writer();
    auto out = engine::WriteFields(*ma, w);
    EXPECT_TRUE(out["target"].is_null());
    EXPECT_EQ(w.errorCount(), 1);
    EXPECT_TRUE(HasError("field 'target': refers to 'Elsewhere'"));
}

}  // namespace
}  // namespace datatest
