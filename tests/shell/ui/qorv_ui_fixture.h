#pragma once
// A world booted into one scene, designer data in a temporary content folder, the window
// manager's types registered, and writers for the small window set-ups the UI suites use.
#include <string>
#include <vector>

#include "shell/ui/qorv_ui_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace uitest {

using Qorv::QorvCore::QorvUiManager;
using Qorv::QorvCore::QorvUiManagerSettings;
using Qorv::QorvCore::QorvUiWindow;
using Qorv::QorvCore::QorvUiWindowGroup;

class UiManagerTest : public rwtest::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes <content>/<relative>.
    void Write(const std::string& relative, const std::string& text);
    // templates/MainCanvas.json: a canvas with its RectTransform.
    void WriteCanvas();
    // A window asset and its template: a root with a "Title" element, a "Close" element with a
    // Button, and a plain "Body" child holding a nested "Deep" element.
    void WriteWindow(const std::string& asset);
    void WriteGroup(const std::string& asset, const std::string& name_group,
                    const std::vector<std::string>& windows);
    // The settings asset over the named groups; `extra` adds fields (",\"iosAppId\": ...").
    void WriteSettings(const std::vector<std::string>& groups, const std::string& extra = "");
    // Groups A (windows WA1, WA2), B (WB) and C (WC), the canvas and the settings over A, B, C.
    void WriteThreeGroups();

    // Runs the loader's action and one frame, so the manager has started.
    QorvUiManager* StartManager();
    QorvUiWindowGroup* Group(const std::string& asset);
    QorvUiWindow* Window(const std::string& asset);
    // Asset names of the manager's history.
    std::vector<std::string> History() const;
    // Asset names of the manager's open groups, in list order.
    std::vector<std::string> OpenGroups() const;
    bool Shown(const std::string& window_asset);

    rwtest::TempFolder folder_{"rw-uimgr"};
    std::string root_ = folder_.path().string();
};

}  // namespace uitest
