// The manager's start-up hook, apart from the rest so that only it depends on the loader.
#include "shell/qorv_loader.h"
#include "shell/qorv_ui_manager.h"

namespace Qorv::QorvCore {

void QorvUiManager::RegisterAtStartup() {
    Scripts::Core::QorvLoader::AppendFirstPriority([] { StartupAction(); });
}

}  // namespace Qorv::QorvCore
