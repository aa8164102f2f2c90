#include "core/base/core_state_source.h"

#include "engine/base/world.h"

namespace Qorv::QorvCore::Scripts::Core {
namespace {

struct CoreStateSourceStatics {
    CoreStateSource::Query query;
};

CoreStateSourceStatics& Statics() {
    return engine::World::Current().Statics<CoreStateSourceStatics>();
}

}  // namespace

void CoreStateSource::Register(Query is_loaded_all_systems) {
    Statics().query = std::move(is_loaded_all_systems);
}

bool CoreStateSource::HasSource() {
    return static_cast<bool>(Statics().query);
}

bool CoreStateSource::IsLoadedAllSystems() {
    // A copy, so a query that re-registers while running stays alive until it returns.
    Query query = Statics().query;
    if (!query) return false;
    bool loaded = false;
    engine::GuardedCall([&] { loaded = query(); });
    return loaded;
}

}  // namespace Qorv::QorvCore::Scripts::Core
