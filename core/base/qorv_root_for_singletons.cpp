/*
 * Keeps one persistent object per world, made by the first Initialize call; until then Instance
 * gives null.
 */
#include "core/base/qorv_root_for_singletons.h"

#include "engine/base/world.h"

namespace Qorv::QorvCore::Scripts::Patterns {
namespace {

struct RootState {
    engine::Ref<engine::Object> root;
    // Set together with root and not cleared here, while Instance and Initialize test the
    // reference itself.
    bool has_instance = false;
};

RootState& State() {
    return engine::World::Current().Statics<RootState>();
}

}  // namespace

void QorvRootForSingletons::Initialize() {
    auto& state = State();
    if (state.root) return;
    engine::Object* root = engine::Object::Create(kRootName);
    engine::World::Current().MakePersistent(*root);
    state.root = root;
    state.has_instance = true;
}

engine::Transform* QorvRootForSingletons::Instance() {
    auto& state = State();
    return state.root ? &state.root->transform() : nullptr;
}

bool QorvRootForSingletons::HasInstance() {
    return State().has_instance;
}

}  // namespace Qorv::QorvCore::Scripts::Patterns
