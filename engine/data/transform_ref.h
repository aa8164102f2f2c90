#pragma once
// A designer reference to a scene object's transform. Transforms are parts of their objects, so
// the reference holds the object's handle and reads none once the object is destroyed.
#include "engine/base/handle.h"
#include "engine/base/object.h"

namespace engine {

struct TransformRef {
    Ref<Object> object;

    TransformRef() = default;
    TransformRef(std::nullptr_t) {}
    TransformRef(Object* o) : object(o) {}  // NOLINT: implicit like a pointer
    TransformRef(Transform* t) : object(t ? &t->gameObject() : nullptr) {}  // NOLINT

    Transform* get() const {
        Object* o = object.get();
        return o ? &o->transform() : nullptr;
    }
    Transform* operator->() const { return get(); }
    Transform& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const TransformRef& a, const TransformRef& b) {
        return a.object == b.object;
    }
};

}  // namespace engine
