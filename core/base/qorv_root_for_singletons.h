#pragma once
// The persistent parent of the root singletons: the object "[Qorv] Singletons", created once and
// kept until the application quits.
#include "engine/base/handle.h"
#include "engine/base/transform.h"

namespace Qorv::QorvCore::Scripts::Patterns {

class QorvRootForSingletons {
public:
    static constexpr const char* kRootName = "[Qorv] Singletons";

    // Creates the root once; later calls do nothing while it exists.
    static void Initialize();
    // The root's transform, or none.
    static engine::Transform* Instance();
    // False until Initialize has created the root; never set back to false.
    static bool HasInstance();
};

}  // namespace Qorv::QorvCore::Scripts::Patterns
