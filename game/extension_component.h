#pragma once
// Copying one component's state into another of the same type.
//
// Components have no run-time field list, so a type that can be copied this way says how: it
// derives from CopyableState<Self> and implements CopyState(const Self&), copying every field
// Self itself declares (not its bases'). CopyStateFrom casts only after checking that `other` is
// a Self; a component of any other type is refused (false, nothing copied), so no caller can make
// it read one type as another.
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
    // Copies `other`'s state into this component; false, copying nothing, when `other` is not
    // of this component's type.
    virtual bool CopyStateFrom(const engine::Component& other) = 0;
};

template <class Self>
class CopyableState : public ICopyableState {
public:
    bool CopyStateFrom(const engine::Component& other) override {
        const auto* source = dynamic_cast<const Self*>(&other);
        if (!source) return false;
        CopyState(*source);
        return true;
    }

protected:
    virtual void CopyState(const Self& other) = 0;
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
        if (!copyable->CopyStateFrom(source)) return nullptr;
        return dynamic_cast<T*>(comp);
    }
};

}  // namespace Qorv_Rillwright::Scripts::Core::Extension
