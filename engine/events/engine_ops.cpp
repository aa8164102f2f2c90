/*
 * Registers one switch each for Object and Component under their base types, so derived classes
 * get them through the base-class pass of BindableOps::Find.
 */
#include "engine/events/engine_ops.h"

#include "engine/base/component.h"
#include "engine/base/object.h"
#include "engine/events/bindable_ops.h"

namespace engine {

void RegisterEngineBindableOps() {
    BindableOps::Register<Object>(
        [](BindableTable<Object>& t) { t.Add("SetActive", &Object::SetActive); });
    BindableOps::Register<Component>(
        [](BindableTable<Component>& t) { t.Add("SetEnabled", &Component::SetEnabled); });
}

}  // namespace engine
