/*
 * Checks how scene and project JSON turn into live engine state, and which error line each kind of
 * fault produces. The scene tests share a fixture that writes a project, a boot scene and a
 * settings asset, installs them and boots the world; a test then supplies its own Level, from JSON
 * or from a code builder, and runs a frame to load it. Project files take a shorter path: their
 * text goes straight to the parser, with no world booted. Two parameterized tables hold the
 * faults, each expected to log exactly one error line while whatever is still usable loads.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/euler.h"
#include "engine/data/project_settings.h"
#include "engine/data/resources.h"
#include "tests/engine/data/data_fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace datatest {
namespace {

class DesignerScenesTest : public DataTest {
protected:
    // The project and Boot scene are written before Install and Boot, because booting already
    // loads the first scene. Level is in the build list but has no file yet, so a test must
    // provide its content before loading it.
    void SetUp() override {
        DataTest::SetUp();
        // The empty layer names hold slots 1 to 4, which puts UI at index 5. Tests that look up UI
        // by name depend on that position.
        Write("project.json", R"({
            "applicationId": "com.example.rill", "version": "1.2.0", "debugBuild": true,
            "scenes": ["Boot", "Level"], "tags": ["Player"],
            "layers": ["Default", "", "", "", "", "UI"]})");
        Write("scenes/Boot.json",
              R"({"objects": [{"name": "Loader", "components": [{"type": "Marker"}]}]})");
        Write("assets/Main.json", R"({"type": "GameSettings"})");
        Install();
        world().Boot({});
    }
    // Writes the text first, because the load reads it. The load is asynchronous, so one frame has
    // to run before FindScene can return the new scene.
    engine::Scene* LoadLevel(const std::string& text) {
        Write("scenes/Level.json", text);
        world().LoadSceneAsync("Level");
        Frame();
        return world().FindScene("Level");
    }
};

TEST_F(DesignerScenesTest, BootLoadsTheFirstSceneOfTheProjectBuildList) {
    EXPECT_THAT(world().buildList(), ElementsAre("Boot", "Level"));
    ASSERT_NE(world().activeScene(), nullptr);
    EXPECT_EQ(world().activeScene()->name(), "Boot");
    auto* loader = world().FindObject("Loader");
    ASSERT_NE(loader, nullptr);
    EXPECT_NE(loader->GetComponent<Marker>(), nullptr);
    const auto& project = engine::ProjectSettings::Current();
    EXPECT_EQ(project.applicationId, "com.example.rill");
    EXPECT_EQ(project.version, "1.2.0");
    EXPECT_TRUE(project.debugBuild);
    EXPECT_EQ(project.LayerIndex("UI"), 5);
    EXPECT_EQ(Errors(), 0u);
}

// Id 9 belongs to the component that could not be built. Watcher's peer is therefore left empty
// but adds no second error, unlike the DanglingId case below, where the id appears nowhere in the
// file and is itself the fault.
TEST_F(DesignerScenesTest, UnknownComponentTypeLoadsTheRestAndNamesTheFault) {
    engine::Scene* level = LoadLevel(R"({"objects": [
        {"name": "Player", "components": [
            {"type": "Mover", "fields": {"speed": 3}},
            {"type": "Spaceship", "id": 9, "fields": {"warp": 9}},
            {"type": "Marker"}]},
        {"name": "Watcher", "components": [{"type": "Mover", "fields": {"peer": 9, "count": 2}}]}]})");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->rootCount(), 2u);
    auto* player = world().FindObject("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetComponent<Mover>()->speed, 3.0f);
    EXPECT_NE(player->GetComponent<Marker>(), nullptr);
    auto* watcher = world().FindObject("Watcher")->GetComponent<Mover>();
    EXPECT_EQ(watcher->count, 2);
    EXPECT_FALSE(watcher->peer);
    ASSERT_EQ(Errors(), 1u) << ::testing::PrintToString(ErrorLines());
    // The index in the field path is the position in the file, counted from zero: Mover is 0,
    // Spaceship is 1 and Marker is 2.
    EXPECT_EQ(ErrorLines().front(),
              "Designer data: " + Path("scenes/Level.json") +
                  ": object 'Player', field 'components[1].type': unknown component type "
                  "'Spaceship'");
}

TEST_F(DesignerScenesTest, ObjectMembersAndHierarchy) {
    // Covers both ways to give a layer, by name and by number, and both ways to name a component
    // type, short and fully qualified.
    LoadLevel(R"({"objects": [
        {"name": "Root", "tag": "Player", "layer": "UI",
         "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
         "children": [
            {"name": "Hidden", "active": false, "layer": 3,
             "components": [{"type": "Mover", "enabled": true}]},
            {"name": "Off", "components": [{"type": "Tests.Data.Mover", "enabled": false}]}]}]})");
    auto* root = world().FindObject("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(root->transform().localPosition(), glm::vec3(1, 2, 3));
    // For unit quaternions the dot product is the cosine of half the angle between them, so 1e-6
    // allows about 0.16 degrees. A negated quaternion would fail here although it describes the
    // same rotation.
    EXPECT_NEAR(glm::dot(root->transform().localRotation(), engine::EulerDegreesToQuat({0, 90, 0})),
                1.0f, 1e-6f);
    EXPECT_EQ(root->transform().localScale(), glm::vec3(2));
    ASSERT_EQ(root->transform().childCount(), 2u);
    auto& hidden = root->transform().GetChild(0)->gameObject();
    EXPECT_EQ(hidden.name(), "Hidden");
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_EQ(hidden.layer(), 3);
    EXPECT_FALSE(hidden.GetComponent<Mover>()->IsCreated());  // waits for its first activation
    auto* off = root->transform().GetChild(1)->gameObject().GetComponent<Mover>();
    EXPECT_FALSE(off->enabled());
    // A disabled component on an active object is still created; only the inactive object above
    // holds creation back.
    EXPECT_TRUE(off->IsCreated());
    EXPECT_EQ(Errors(), 0u) << ::testing::PrintToString(ErrorLines());
}

// First refers to ids that are defined later in the file, so references can't be resolved while
// objects are read one by one. Id 2 names an object and id 3 a component, and both kinds work as
// listener targets.
TEST_F(DesignerScenesTest, ReferencesPointForwardAndAreReadyBeforeCreation) {
    LoadLevel(R"({"objects": [
        {"name": "First", "components": [{"type": "Mover", "fields": {
            "target": 2, "settings": "Main",
            "onToggle": [{"target": 2, "operation": "SetActive", "dynamic": true},
                         {"target": 3, "operation": "Bump"}]}}]},
        {"name": "Second", "id": 2, "components": [{"type": "Mover", "id": 3}]}]})");
    auto* first = world().FindObject("First")->GetComponent<Mover>();
    auto* second = world().FindObject("Second");
    // The flag holds what Mover saw at its creation, so it fails if references are filled in only
    // afterwards, even though the final pointer would look right.
    EXPECT_TRUE(first->target_known_at_created);
    EXPECT_EQ(first->target.get(), second);
    EXPECT_EQ(first->settings.get(), engine::Resources::Load<GameSettings>("Main"));
    // The raised false reaches SetActive as its dynamic argument and deactivates Second. Bump
    // comes next and still runs on the component of the now inactive object, which takes count
    // from 0 to 1.
    first->onToggle.Raise(false);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(second->GetComponent<Mover>()->count, 1);
    EXPECT_EQ(Errors(), 0u) << ::testing::PrintToString(ErrorLines());
}

// One faulty Level file. The name becomes part of the generated test name, so it must be unique in
// the table and use only letters and digits; fragment is matched anywhere in the error line.
struct SceneFaultCase {
    const char* name;
    std::string text;
    std::string fragment;
};

class SceneFaultTable : public DesignerScenesTest,
                        public ::testing::WithParamInterface<SceneFaultCase> {};

// The scene must exist even when its file is malformed or isn't an object. The count is asserted
// before front() is used, since an empty list has no first line.
TEST_P(SceneFaultTable, OneErrorLineAndTheRestLoads) {
    const auto& c = GetParam();
    engine::Scene* level = LoadLevel(c.text);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(Errors(), 1u) << ::testing::PrintToString(ErrorLines());
    EXPECT_THAT(ErrorLines().front(),
                HasSubstr("Designer data: " + Path("scenes/Level.json") + ": "));
    EXPECT_THAT(ErrorLines().front(), HasSubstr(c.fragment));
    // Putting the word Keep in a case's text switches this check on. Malformed and NotAScene leave
    // it out because they offer no object that could survive.
    if (c.text.find("Keep") != std::string::npos) {
        EXPECT_NE(world().FindObject("Keep"), nullptr);
    }
}

// Some fragments pin more than the message. DuplicateId blames the second user of the id, so B is
// named and Keep stays; BadField expects the parent/child path and the full type name although the
// file says just Mover; LayerRange uses 40, above the limit of 31.
INSTANTIATE_TEST_SUITE_P(
    Faults, SceneFaultTable,
    ::testing::Values(
        SceneFaultCase{"Malformed", R"({"objects": [{"name": "A"})", "malformed JSON"},
        SceneFaultCase{"NotAScene", R"([])", "a scene file must be an object"},
        SceneFaultCase{"UnknownTag", R"({"objects": [{"name": "Keep", "tag": "Enemy"}]})",
                       "object 'Keep', field 'tag': tag 'Enemy' is not one of the project's tags"},
        SceneFaultCase{"UnknownLayer", R"({"objects": [{"name": "Keep", "layer": "Water"}]})",
                       "field 'layer': layer 'Water' is not one of the project's layers"},
        SceneFaultCase{"LayerRange", R"({"objects": [{"name": "Keep", "layer": 40}]})",
                       "field 'layer': must be a layer number 0..31"},
        SceneFaultCase{"DuplicateId",
                       R"({"objects": [{"name": "Keep", "id": 1}, {"name": "B", "id": 1}]})",
                       "object 'B', field 'id': id 1 is used twice"},
        SceneFaultCase{"UnknownMember", R"({"objects": [{"name": "Keep", "colour": 1}]})",
                       "object 'Keep', field 'colour': no such object member"},
        SceneFaultCase{"BadField", R"({"objects": [{"name": "Keep", "children": [{"name": "C",
                           "components": [{"type": "Mover", "fields": {"speed": true}}]}]}]})",
                       "object 'Keep/C' (Tests.Data.Mover), field 'speed': must be a number"},
        SceneFaultCase{"BadTransform",
                       R"({"objects": [{"name": "Keep", "transform": {"position": [1]}}]})",
                       "field 'transform.position': must be an array of 3 numbers"},
        SceneFaultCase{"DanglingId", R"({"objects": [{"name": "Keep",
                           "components": [{"type": "Mover", "fields": {"target": 5}}]}]})",
                       "field 'target': no object or component with id 5"}),
    [](const auto& info) { return std::string(info.param.name); });

// No Level file is written here, so the registered builder supplies the scene. The absent file
// must not count as an error.
TEST_F(DesignerScenesTest, ASceneWithoutAFileUsesItsCodeBuilder) {
    world().RegisterSceneBuilder("Level", [](engine::Scene&) {
        engine::Object::Create("FromCode");
        return true;
    });
    world().LoadSceneAsync("Level");
    Frame();
    EXPECT_NE(world().FindObject("FromCode"), nullptr);
    EXPECT_EQ(Errors(), 0u);
}

// The outcome and the error are separate: a file can load and still report a fault, so loads may
// be true with a fragment set.
struct ProjectCase {
    const char* name;
    std::string text;
    bool loads;
    std::string fragment;  // empty: no error
};

// Builds the inside of a JSON array, with the separator placed before every entry but the first.
// ManyLayers(3) gives "L0", "L1", "L2", and zero gives an empty string.
std::string ManyLayers(int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += (i ? ", \"L" : "\"L") + std::to_string(i) + "\"";
    return out;
}

// Builds on DataTest directly, because Parse takes the text itself and needs no installed files or
// booted world.
class ProjectFileTable : public DataTest, public ::testing::WithParamInterface<ProjectCase> {};

TEST_P(ProjectFileTable, Parses) {
    const auto& c = GetParam();
    // The second argument is the label that the error line carries after its "Designer data: "
    // prefix.
    auto settings = engine::ProjectSettings::Parse(c.text, "project.json");
    EXPECT_EQ(settings.has_value(), c.loads);
    if (c.fragment.empty()) {
        EXPECT_EQ(Errors(), 0u) << ::testing::PrintToString(ErrorLines());
    } else {
        ASSERT_EQ(Errors(), 1u) << ::testing::PrintToString(ErrorLines());
        EXPECT_THAT(ErrorLines().front(), HasSubstr("Designer data: project.json: "));
        EXPECT_THAT(ErrorLines().front(), HasSubstr(c.fragment));
    }
}

// Malformed JSON or a missing scene list rejects the whole project. The other faults cost one
// error and the project still loads, as with ManyLayers(33), one entry over the limit of 32.
INSTANTIATE_TEST_SUITE_P(
    Files, ProjectFileTable,
    ::testing::Values(
        ProjectCase{"Minimal", R"({"scenes": ["A"]})", true, ""},
        ProjectCase{"NoScenes", R"({"version": "1"})", false, "the project file has no scene list"},
        ProjectCase{"Malformed", R"({"scenes": [)", false, "malformed JSON"},
        ProjectCase{"BadScene", R"({"scenes": ["A", 3]})", true,
                    "field 'scenes[1]': must be a non-empty name"},
        ProjectCase{"TooManyLayers", R"({"scenes": ["A"], "layers": [)" + ManyLayers(33) + "]}",
                    true, "field 'layers': must be an array of at most 32"},
        ProjectCase{"UnknownSetting", R"({"scenes": ["A"], "icon": "x"})", true,
                    "field 'icon': no such project setting"},
        ProjectCase{"WrongKind", R"({"scenes": ["A"], "debugBuild": "yes"})", true,
                    "field 'debugBuild': must be true or false"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace datatest
