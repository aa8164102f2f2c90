#pragma once
// A handle to a component seen through one of its interfaces (IInteractable, IAnimationStateReader
// ...). Interfaces carry no identity of their own, so the handle keeps the implementing
// component's generation-checked handle and reads none once that component is destroyed.
// Something that is not a component is never held: it reads none.
#include "engine/base/component.h"
#include "engine/base/handle.h"

namespace Qorv_Rillwright::Scripts::Core {

template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    InterfaceRef(I* target)  // NOLINT: implicit like a pointer
        : component_(dynamic_cast<engine::Component*>(target)) {}

    I* get() const { return dynamic_cast<I*>(component_.get()); }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    engine::Component* component() const { return component_.get(); }

private:
    engine::Ref<engine::Component> component_;
};

}  // namespace Qorv_Rillwright::Scripts::Core
