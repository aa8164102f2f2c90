// The manager's start-up hook, apart from the rest so that only it depends on the loader: it
// joins the first-priority list and gives the loader the window building of its LoadedCore state.
#include "shell/bootstrap/qorv_loader.h"
#include "shell/ui/qorv_ui_manager.h"

namespace Qorv::QorvCore {

void QorvUiManager::RegisterAtStartup() {
    using Scripts::Core::QorvLoader;
    QorvLoader::AppendFirstPriority([] { StartupAction(); });
    QorvLoader::BuildWindowsInLoadedCore() = [] {
        if (QorvUiManager* ui = Instance()) ui->InitWindows();
    };
}

}  // namespace Qorv::QorvCore
