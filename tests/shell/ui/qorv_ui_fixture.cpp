/*
 * Puts a booted world and a temporary content folder under the UI suites and writes the JSON
 * assets they need. Data must be on disk before StartManager, which creates the manager and runs
 * the frame in which it reads the settings. Windows are built only when a test then calls
 * InitWindows. The remaining helpers turn the manager's lists into asset names that tests can
 * compare.
 */
#include "tests/shell/ui/qorv_ui_fixture.h"

#include <filesystem>
#include <fstream>

#include "engine/data/content.h"
#include "engine/data/resources.h"
#include "sdk/platform.h"
#include "sdk/url_opener.h"
#include "shell/ui/qorv_ui_registration.h"

namespace uitest {

void UiManagerTest::SetUp() {
    // Points asset loading at this test's own folder, so only what the test writes can be found
    // there.
    engine::Content::SetRoot(root_);
    Qorv::QorvCore::RegisterUiManagerTypes();
    sdk::Platform::Reset();
    sdk::Url::Reset();
    world().SetBuildList({"Splash"});
    world().RegisterSceneBuilder("Splash", [](engine::Scene&) { return true; });
    world().Boot({});
}

void UiManagerTest::TearDown() {
    // root_ belongs to the fixture's temporary folder, so the global root must not keep pointing
    // at it.
    engine::Content::SetRoot("content");
    sdk::Platform::Reset();
    sdk::Url::Reset();
}

void UiManagerTest::Write(const std::string& relative, const std::string& text) {
    const std::filesystem::path path = root_ + "/" + relative;
    // Creates "assets" or "templates" on first use; the stream would not make the missing folder
    // itself.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it. Writing to an existing name replaces the old text.
    std::ofstream(path, std::ios::binary) << text;
}

void UiManagerTest::WriteCanvas() {
    Write("templates/MainCanvas.json", R"js({"name": "MainCanvas", "components": [
        {"type": "RectTransform"}, {"type": "Canvas"}]})js");
}

void UiManagerTest::WriteWindow(const std::string& asset) {
    // The asset and its template are tied by name: "WB" gives assets/WB.json, which points at
    // "WBTemplate" in templates/WBTemplate.json.
    Write("assets/" + asset + ".json",
          R"js({"type": "QorvUiWindow", "prefabWindow": ")js" + asset + R"js(Template"})js");
    Write("templates/" + asset + "Template.json", R"js({"components": [{"type": "RectTransform"}],
      "children": [
        {"name": "Title", "components": [{"type": "RectTransform"},
          {"type": "QorvUiElement", "fields": {"nameElements": "Title"}}, {"type": "Text"}]},
        {"name": "Close", "components": [{"type": "RectTransform"},
          {"type": "QorvUiElement", "fields": {"nameElements": "Close"}}, {"type": "Button"}]},
        {"name": "Body", "components": [{"type": "RectTransform"}], "children": [
          {"name": "Deep", "components": [{"type": "RectTransform"},
            {"type": "QorvUiElement", "fields": {"nameElements": "Deep"}}, {"type": "Image"}]}]}
      ]})js");
}

// `asset` is the file name used by Resources and by the settings list, and `name_group` is the
// name searched for at run time. They may differ, as in asset "A" with the name "GroupA".
void UiManagerTest::WriteGroup(const std::string& asset, const std::string& name_group,
                               const std::vector<std::string>& windows) {
    std::string list;
    for (const auto& w : windows)
        list += (list.empty() ? "\"" : ", \"") + w + "\"";
    Write("assets/" + asset + ".json", R"js({"type": "QorvUiWindowGroup", "nameGroup": ")js" +
                                           name_group + R"js(", "windows": [)js" + list + "]}");
}

void UiManagerTest::WriteSettings(const std::vector<std::string>& groups,
                                  const std::string& extra) {
    std::string list;
    for (const auto& g : groups)
        list += (list.empty() ? "\"" : ", \"") + g + "\"";
    // The asset name is fixed, so a second call replaces the earlier settings. `extra` lands right
    // after the closing bracket and must bring its own leading comma.
    Write("assets/QorvUiManagerSettings.json",
          R"js({"type": "QorvUiManagerSettings", "mainCanvas": "MainCanvas", "windowGroups": [)js" +
              list + "]" + extra + "}");
}

void UiManagerTest::WriteThreeGroups() {
    WriteCanvas();
    for (const char* w : {"WA1", "WA2", "WB", "WC"})
        WriteWindow(w);
    WriteGroup("A", "GroupA", {"WA1", "WA2"});
    WriteGroup("B", "GroupB", {"WB"});
    WriteGroup("C", "GroupC", {"WC"});
    WriteSettings({"A", "B", "C"});
}

QorvUiManager* UiManagerTest::StartManager() {
    QorvUiManager::StartupAction();
    Frame();
    return QorvUiManager::Instance();
}

QorvUiWindowGroup* UiManagerTest::Group(const std::string& asset) {
    return engine::Resources::Load<QorvUiWindowGroup>(asset);
}

QorvUiWindow* UiManagerTest::Window(const std::string& asset) {
    return engine::Resources::Load<QorvUiWindow>(asset);
}

std::vector<std::string> UiManagerTest::History() const {
    std::vector<std::string> names;
    for (const auto& g : QorvUiManager::Instance()->openWindowGroups())
        names.push_back(g ? g->name() : "<none>");
    return names;
}

std::vector<std::string> UiManagerTest::OpenGroups() const {
    std::vector<std::string> names;
    // Follows the settings' list, not the order of opening, and skips null entries.
    for (const auto& g : QorvUiManager::Instance()->windows())
        if (g && g->IsEnabledWidnow()) names.push_back(g->name());
    return names;
}

bool UiManagerTest::Shown(const std::string& window_asset) {
    // A window whose InitWindow gives null counts as not shown.
    engine::Object* built = Window(window_asset)->InitWindow();
    return built && built->activeSelf();
}

}  // namespace uitest
