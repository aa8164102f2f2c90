/*
 * Checks that a template file becomes an inert object tree, loaded once per name, and that copies
 * made from it stand on their own. The fixture writes one settings asset and one Window template
 * whose fields refer to nearly everything a reference can reach: its own root, a child, a
 * component, an asset and the template by name. The tests follow those references from the loaded
 * template into instantiated copies, then raise an event to see which objects react. A last test
 * covers templates that are broken, absent or partly usable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/resources.h"
#include "tests/engine/data/data_fixture.h"

using ::testing::HasSubstr;

namespace datatest {
namespace {

// Ids are local to the file: 1 is the root, 2 the Toggle object, 3 the Mover. The peer field makes
// Mover refer to itself, and anchor names an object id but resolves to that object's transform.
// The third point refers to Window by name instead of by id.
constexpr const char* kWindow = R"({
  "name": "Ignored", "id": 1,
  "components": [{"type": "Marker", "id": 10}],
  "children": [{
    "name": "Toggle", "id": 2,
    "components": [{"type": "Mover", "id": 3, "fields": {
      "target": 1, "peer": 3, "anchor": 2, "settings": "Main",
      "points": [1, 2, {"template": "Window"}],
      "waypoints": [{"marker": 2}],
      "onToggle": [{"target": 2, "operation": "SetActive", "dynamic": true},
                   {"target": 3, "operation": "Bump"},
                   {"target": "Main", "operation": "OpenWindow"}]}}]
  }]
})";

// Installs the files without booting a scene, so the templates are loaded directly by name.
class TemplatesTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        Write("assets/Main.json", R"({"type": "GameSettings"})");
        Write("templates/Window.json", kWindow);
        Install();
    }
};

// The second load must return the same pointer, and the template's Mover must stay uncreated and
// invisible to world searches. Its references are resolved all the same, ready to be copied.
TEST_F(TemplatesTest, LoadedOncePerNameAsAnInertTemplate) {
    engine::Object* window = engine::Resources::LoadTemplate("Window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window, engine::Resources::LoadTemplate("Window"));
    EXPECT_TRUE(window->isTemplate());
    EXPECT_EQ(window->name(), "Window");  // the template's name, whatever the file says
    ASSERT_EQ(window->transform().childCount(), 1u);
    auto& toggle = window->transform().GetChild(0)->gameObject();
    EXPECT_TRUE(toggle.isTemplate());
    auto* mover = toggle.GetComponent<Mover>();
    EXPECT_FALSE(mover->IsCreated());
    EXPECT_EQ(mover->target.get(), window);
    EXPECT_EQ(mover->points[2].get(), window);  // by name: the template itself
    EXPECT_EQ(world().FindFirstOfType<Mover>(), nullptr);
    EXPECT_EQ(Errors(), 0u) << ::testing::PrintToString(ErrorLines());
}

TEST_F(TemplatesTest, InstantiatedCopyPointsAtItsOwnObjects) {
    engine::Object* window = engine::Resources::LoadTemplate("Window");
    ASSERT_NE(window, nullptr);
    auto* settings = engine::Resources::Load<GameSettings>("Main");
    engine::Object* first = engine::Instantiate(*window);
    engine::Object* second = engine::Instantiate(*window);
    // Both copies are checked against themselves, so a reference leading to the template or to the
    // sibling copy would fail.
    for (engine::Object* copy : {first, second}) {
        auto& toggle = copy->transform().GetChild(0)->gameObject();
        auto* mover = toggle.GetComponent<Mover>();
        ASSERT_NE(mover, nullptr);
        // References are redirected before the copied component is created, so its creation code
        // already sees the copy's objects.
        EXPECT_TRUE(mover->target_known_at_created);
        EXPECT_EQ(mover->target.get(), copy);
        EXPECT_EQ(mover->peer.get(), mover);
        EXPECT_EQ(mover->anchor.get(), &toggle.transform());
        EXPECT_EQ(mover->points[0].get(), copy);
        EXPECT_EQ(mover->points[1].get(), &toggle);
        // The template itself is the copied tree's root, even when named: the copy's root.
        EXPECT_EQ(mover->points[2].get(), copy);
        EXPECT_EQ(mover->waypoints[0].marker.get(), &toggle);
        // The asset lies outside the copied tree, so both copies share the one instance.
        EXPECT_EQ(mover->settings.get(), settings);
    }
    auto* first_mover = first->GetComponentInChildren<Mover>();
    // Runs the three listeners of the first copy: its Toggle is deactivated, its Mover's count
    // goes to 1, and the shared settings object records one opened window. The second copy and the
    // template must not change.
    first_mover->onToggle.Raise(false);
    EXPECT_FALSE(first->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_TRUE(second->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_TRUE(window->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_EQ(first_mover->count, 1);
    EXPECT_EQ(second->GetComponentInChildren<Mover>()->count, 0);
    EXPECT_EQ(settings->opened, 1);
    EXPECT_EQ(Errors(), 0u) << ::testing::PrintToString(ErrorLines());
}

// Broken and Missing yield null, while Partial loses just its unknown component and keeps its
// child. Each name is loaded once and adds one line, in load order.
TEST_F(TemplatesTest, FaultyTemplatesAreReportedOnce) {
    Write("templates/Broken.json", R"({"components": [)");
    Write("templates/Partial.json",
          R"({"components": [{"type": "Gizmo"}], "children": [{"name": "Kept"}]})");
    EXPECT_EQ(engine::Resources::LoadTemplate("Broken"), nullptr);
    EXPECT_EQ(engine::Resources::LoadTemplate("Missing"), nullptr);
    engine::Object* partial = engine::Resources::LoadTemplate("Partial");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->transform().childCount(), 1u);
    const auto lines = ErrorLines();
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_THAT(lines[0], HasSubstr(Path("templates/Broken.json") + ": malformed JSON"));
    EXPECT_THAT(lines[1], HasSubstr("template 'Missing' was not found"));
    // Partial's file gives no name, so the error names the object after the template.
    EXPECT_THAT(lines[2], HasSubstr(Path("templates/Partial.json") +
                                    ": object 'Partial', field 'components[0].type': unknown "
                                    "component type 'Gizmo'"));
}

}  // namespace
}  // namespace datatest
