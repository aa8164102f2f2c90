#pragma once
// Copying one component's state into another of the same type.
//
// Components have no run-time field list, so a type that can be copied this way says how by
// implementing ICopyableState::CopyStateFrom: copy every field the type itself declares (not
// its bases') from `other`, which is guaranteed to be of exactly the same runtime type.
//
// GetCopyOf<T>(comp, other):
// - exact runtime types of comp and other differ: nothing is copied, returns none;
// - comp's type does not implement ICopyableState: nothing is copied, one error line, none;
// - otherwise copies other's state into comp and returns comp as T (none when it is no T).
// A none comp or other throws std::invalid_argument.
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/base/component.h"
#include "engine/base/log.h"

namespace Qorv_Rillwright::Scripts::Core::Extension {

class ICopyableState {
public:
    virtual ~ICopyableState() = default;
    virtual void CopyStateFrom(const engine::Component& other) = 0;
};

class ExtensionComponent {
public:
    ExtensionComponent() = delete;

    template <class T>
    static T* GetCopyOf(engine::Component* comp, const T* other) {
        if (!comp || !other) throw std::invalid_argument("ExtensionComponent.GetCopyOf: none");
        const engine::Component& source = *other;
        if (typeid(*comp) != typeid(source)) return nullptr;
        auto* copyable = dynamic_cast<ICopyableState*>(comp);
        if (!copyable) {
            engine::Log::Error("ExtensionComponent.GetCopyOf: " + std::string(comp->TypeName()) +
                               " cannot copy its state");
            return nullptr;
        }
        copyable->CopyStateFrom(source);
        return dynamic_cast<T*>(comp);
    }
};

}  // namespace Qorv_Rillwright::Scripts::Core::Extension
