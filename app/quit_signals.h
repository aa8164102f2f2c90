#pragma once
// SIGINT and SIGTERM as a quit request: the headless run polls QuitSignalled() once a frame and
// then leaves through the application's quit path, so whatever is saved at quit is saved. A
// second signal, while that quit is still running, ends the process at once.
#include <csignal>

namespace rillwright {

void InstallQuitSignals();
// The signal that asked to quit, or 0.
int QuitSignalled();

}  // namespace rillwright
