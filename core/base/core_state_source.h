#pragma once
// The seam through which framework code below the application shell asks whether the
// application core has finished start-up (its core state is LoadedAllSystems). The core state
// itself belongs to the shell's QorvGameCore, which core/ cannot link; the shell registers the
// answer at start-up:
//
//     CoreStateSource::Register([] {
//         return QorvGameCore::State() == QorvGameCore::CoreState::LoadedAllSystems;
//     });
//
// - The registration lives in the current world (every world, every test, starts with none).
// - With nothing registered the core counts as not loaded, so whatever waits on it keeps
//   waiting; a query that throws counts as not loaded too (the exception is logged).
// - Register replaces an earlier query; Register(nullptr) removes it. Main thread only.
#include <functional>

namespace Qorv::QorvCore::Scripts::Core {

class CoreStateSource {
public:
    using Query = std::function<bool()>;

    static void Register(Query is_loaded_all_systems);
    static bool HasSource();
    static bool IsLoadedAllSystems();
};

}  // namespace Qorv::QorvCore::Scripts::Core
