#pragma once
// Registers the framework utilities' designer component types (QorvDestroyOnStart,
// QorvDisableOnStart, QorvFps) with designer data, under their full names and their class
// names. Call once from the start-up table, before designer data is read; calling it again
// only re-registers the same types.
namespace Qorv::QorvCore {

void RegisterCoreUtilityTypes();

}  // namespace Qorv::QorvCore
