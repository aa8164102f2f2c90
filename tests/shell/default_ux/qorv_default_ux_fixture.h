#pragma once
// A world whose start-up table holds only the default UX module, over a temporary content
// folder (the shipped input asset plus small windows written here) and a fresh save folder.
#include <string>

#include "engine/ui/toggle.h"
#include "shell/default_ux/qorv_default_ux.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace uxtest {

using QorvDefaultUX::Scripts::QorvDefaultUx;
using QorvDefaultUX::Scripts::QorvDefaultUxInput;
using QorvDefaultUX::Scripts::QorvDefaultUxSettings;

class DefaultUxTest : public rwtest::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes <content>/<relative>.
    void Write(const std::string& relative, const std::string& text);
    void RemoveSettingsAsset();
    // Boots the world (the module's hook runs before the first scene) and runs one frame.
    void Start();

    QorvDefaultUx* Module() const;
    QorvDefaultUxSettings* Settings() const;
    engine::Object* Core() const;
    // The toggle at `path` under the built settings window.
    engine::Toggle* ToggleAt(const std::string& path) const;
    std::string Errors();

    rwtest::TempFolder folder_{"rw-ux"};
    std::string root_ = folder_.path().string();
};

// The shipped content folder.
std::string ShippedContent();

}  // namespace uxtest
