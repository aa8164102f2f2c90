// Field kinds beyond the scalars: animation curves, splines, and designer events whose listeners
// pass a scene object or a transform of their file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/world.h"
#include "engine/data/object_tree.h"
#include "tests/engine/data/data_fixture.h"

using ::testing::ElementsAre;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;

namespace datatest {
namespace {

// Takes a Carrier from JSON text to a live object and back. Build parses the text, creates the
// tree and reads the fields; Written stores the fields again. The builder stays a member after
// Build because Written needs its table of ids, so Build must come first.
class FieldKindsTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // Types are registered by the base SetUp first, then the modules are installed, and only
        // then is the world booted.
        Install();
        BootEmptyScenes({"Level"});
    }
    // A template file: "Pickup" (id 1) with a Carrier (id 2) and a child "Zone" (id 3).
    engine::Object* Build(const std::string& carrier_fields, const std::string& file = "p.json") {
        // The caller's text becomes the whole "fields" value, so it must be a JSON object.
        // Listeners in it can name ids 1, 2 and 3.
        const std::string text = R"({"name": "Pickup", "id": 1,
            "components": [{"type": "Carrier", "id": 2, "fields": )" +
                                 carrier_fields + R"(}],
            "children": [{"name": "Zone", "id": 3}]})";
        node_ = engine::DataJson::parse(text);  // the builder reads it until ReadFields
        // The file name is the one that error lines must quote.
        builder_ = std::make_unique<engine::ObjectTreeBuilder>(file, /*templates=*/true);
        engine::Object* root = builder_->Build(node_, nullptr);
        // Fields are read once the whole tree exists, so the Carrier can refer to Zone by id 3
        // although Zone comes later in the text.
        builder_->ReadFields();
        return root;
    }
    engine::DataJson Written(Carrier& carrier) {
        engine::FieldWriter w("object 'Pickup'");
        // Finds an id by comparing addresses in the builder's table. An object that was not built
        // from this file, such as a copy, has no id and gives nullopt.
        w.localId = [this](const engine::EngineObject& o) -> std::optional<int64_t> {
            for (const auto& [id, element] : builder_->ids())
                if (element == &o) return id;
            return std::nullopt;
        };
        // Goes through text so that the result is a DataJson, the type the expected values are
        // parsed into.
        return engine::DataJson::parse(engine::WriteFields(carrier, w).dump());
    }
    engine::DataJson node_;
    std::unique_ptr<engine::ObjectTreeBuilder> builder_;
};

TEST_F(FieldKindsTest, CurvesAndSplinesReadAndWriteTheirOwnForms) {
    engine::Object* pickup = Build(R"({
        "scaleCurve": {"keys": [{"time": 0, "value": 0.5}, {"time": 0.5, "value": 1}]},
        "route": {"closed": true, "points": [[0, 0, 0], [4, 0, 0], [4, 0, 4]]}})");
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(Errors(), 0u) << ::testing::PrintToString(ErrorLines());
    auto* carrier = pickup->GetComponent<Carrier>();
    EXPECT_EQ(carrier->scaleCurve.size(), 2u);
    // Time 1.0 lies past the last key at 0.5, where the curve holds that key's value, 1.
    EXPECT_FLOAT_EQ(carrier->scaleCurve.Evaluate(1.0f), 1.0f);
    EXPECT_TRUE(carrier->route.closed());
    EXPECT_EQ(carrier->route.points().size(), 3u);

    const engine::DataJson written = Written(*carrier);
    EXPECT_EQ(written["scaleCurve"], engine::DataJson::parse(carrier->scaleCurve.ToJson().dump()));
    EXPECT_EQ(written["route"]["closed"], true);
    EXPECT_EQ(written["route"]["points"], engine::DataJson::parse("[[0,0,0],[4,0,0],[4,0,4]]"));
}

TEST_F(FieldKindsTest, AFaultyCurveOrSplineIsOneLineOnItsFieldAndKeepsTheOldValue) {
    // Key 0 has no "value" and the spline point has two numbers instead of three. The empty
    // onArrive list is valid and must add no line, so two errors are expected.
    engine::Object* pickup = Build(R"({
        "scaleCurve": {"keys": [{"time": 0}]},
        "route": {"points": [[0, 0]]},
        "onArrive": []})",
                                   "templates/Pickup.json");
    ASSERT_NE(pickup, nullptr);
    EXPECT_THAT(
        ErrorLines(),
        UnorderedElementsAre("Designer data: templates/Pickup.json: object 'Pickup' "
                             "(Tests.Data.Carrier), field 'scaleCurve': curve key 0 \"value\" is "
                             "missing",
                             "Designer data: templates/Pickup.json: object 'Pickup' "
                             "(Tests.Data.Carrier), field 'route': spline point 0 is not [x, y, z] "
                             "in range"));
    auto* carrier = pickup->GetComponent<Carrier>();
    // The old values are the empty defaults of a new Carrier; a curve or spline read halfway would
    // leave points behind.
    EXPECT_TRUE(carrier->scaleCurve.empty());
    EXPECT_TRUE(carrier->route.points().empty());
}

TEST_F(FieldKindsTest, AListenerPassesAnObjectOfItsFileToOperationsTakingATransformOrAnObject) {
    // Target 2 is the Carrier itself and id 3 is Zone. The same argument form must serve MoveTo,
    // which takes a transform, and Drop, which takes an object.
    engine::Object* pickup = Build(R"({"onArrive": [
        {"target": 2, "operation": "MoveTo", "arg": {"id": 3}},
        {"target": 2, "operation": "Drop", "arg": {"id": 3}}]})");
    ASSERT_NE(pickup, nullptr);
    ASSERT_EQ(Errors(), 0u) << ::testing::PrintToString(ErrorLines());
    auto* carrier = pickup->GetComponent<Carrier>();
    carrier->onArrive.Raise();
    EXPECT_THAT(carrier->calls, ElementsAre("MoveTo(Zone)", "Drop(Zone)"));

    const engine::DataJson written = Written(*carrier)["onArrive"];
    // Both arguments are written as the id of the object, even where the operation received its
    // transform.
    EXPECT_EQ(written[0]["arg"], engine::DataJson::parse(R"({"id": 3})"));
    EXPECT_EQ(written[1]["arg"], engine::DataJson::parse(R"({"id": 3})"));
}

TEST_F(FieldKindsTest, AnInstantiatedCopyPassesItsOwnObjectAndADestroyedOneSkipsTheListener) {
    engine::Object* pickup =
        Build(R"({"onArrive": [{"target": 2, "operation": "MoveTo", "arg": {"id": 3}}]})");
    ASSERT_NE(pickup, nullptr);
    engine::Object* copy = engine::Instantiate(*pickup);
    auto* carrier = copy->GetComponent<Carrier>();
    engine::Object& zone = copy->transform().GetChild(0)->gameObject();
    // The new name tells the two zones apart: an argument still pointing at the original would log
    // "MoveTo(Zone)".
    zone.SetName("CopiedZone");
    carrier->onArrive.Raise();
    EXPECT_THAT(carrier->calls, ElementsAre("MoveTo(CopiedZone)"));

    // With its argument destroyed, the listener is skipped without an error, so the log keeps its
    // single entry. It is not called with null.
    engine::DestroyImmediate(&zone);
    carrier->onArrive.Raise();
    EXPECT_THAT(carrier->calls, ElementsAre("MoveTo(CopiedZone)"));
    EXPECT_EQ(Errors(), 0u) << ::testing::PrintToString(ErrorLines());
}

TEST_F(FieldKindsTest, ATransformEventGivesItsValueToTransformAndObjectOperations) {
    // Dynamic listeners have no "arg"; they take the value given to Raise, as a transform for
    // MoveTo and as its object for Drop.
    engine::Object* pickup = Build(R"({"onPass": [
        {"target": 2, "operation": "MoveTo", "dynamic": true},
        {"target": 2, "operation": "Drop", "dynamic": true}]})");
    ASSERT_NE(pickup, nullptr);
    ASSERT_EQ(Errors(), 0u) << ::testing::PrintToString(ErrorLines());
    auto* carrier = pickup->GetComponent<Carrier>();
    engine::Object* gate = engine::Object::Create("Gate");
    carrier->onPass.Raise(&gate->transform());
    // A null event value still reaches both operations, unlike a fixed argument whose object was
    // destroyed.
    carrier->onPass.Raise(nullptr);
    EXPECT_THAT(carrier->calls,
                ElementsAre("MoveTo(Gate)", "Drop(Gate)", "MoveTo(none)", "Drop(none)"));
}

struct BadArgCase {
    const char* name;
    std::string listener;
    std::string message;  // on field 'onArrive[0].arg' unless it starts with "'"
};

// Lets the test framework print a case by its name in its output. It must stay in the namespace of
// BadArgCase to be found.
std::ostream& operator<<(std::ostream& os, const BadArgCase& c) {
    return os << c.name;
}

class BadObjectArgTable : public FieldKindsTest,
                          public ::testing::WithParamInterface<BadArgCase> {};

TEST_P(BadObjectArgTable, IsOneErrorLineNamingFileObjectAndField) {
    const BadArgCase& c = GetParam();
    // The empty curve beside the listener is valid, so the single expected error line can only
    // come from the listener.
    engine::Object* pickup =
        Build(R"({"onArrive": [)" + c.listener + R"(], "scaleCurve": {"keys": []}})",
              "scenes/Level.json");
    ASSERT_NE(pickup, nullptr);
    // A message that starts with a quote brings its own field, as in "field 'onArrive[0]':
    // operation ..."; any other gets the argument's field put before it. The message must not be
    // empty, since its first character is read.
    const std::string field = c.message.front() == '\'' ? "" : "field 'onArrive[0].arg': ";
    EXPECT_THAT(ErrorLines(),
                ElementsAre(StartsWith(
                    "Designer data: scenes/Level.json: object 'Pickup' (Tests.Data.Carrier), " +
                    (field.empty() ? "field " + c.message : field + c.message))));
    // A listener that failed to read must not run with a missing or default argument, so raising
    // the event logs no call.
    pickup->GetComponent<Carrier>()->onArrive.Raise();
    EXPECT_TRUE(pickup->GetComponent<Carrier>()->calls.empty());
}

// The first three arguments cannot be resolved or have the wrong form, so the error is on the
// argument. The last two are readable but do not fit the operation's parameter, so the error is on
// the listener as a whole.
INSTANTIATE_TEST_SUITE_P(
    Args, BadObjectArgTable,
    ::testing::Values(
        BadArgCase{"IdNotInTheFile", R"({"target": 2, "operation": "MoveTo", "arg": {"id": 42}})",
                   "no object or component with id 42"},
        BadArgCase{"MissingTemplate",
                   R"({"target": 2, "operation": "MoveTo", "arg": {"template": "Ghost"}})",
                   "template 'Ghost' was not found"},
        BadArgCase{"AssetForAnObject",
                   R"({"target": 2, "operation": "Drop", "arg": {"asset": "Main"}})",
                   "must be null, an id, {\"id\": n}, a template name or {\"template\": name}"},
        BadArgCase{"ObjectForAnIntOperation",
                   R"({"target": 2, "operation": "SetEnabled", "arg": {"id": 3}})",
                   "'onArrive[0]': operation 'SetEnabled' takes a bool, not the static value "
                   "object 'Zone'"},
        BadArgCase{"NumberForATransformOperation",
                   R"({"target": 2, "operation": "MoveTo", "arg": 3})",
                   "'onArrive[0]': operation 'MoveTo' takes a transform, not the static value 3"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace datatest
