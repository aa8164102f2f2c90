/*
 * Holds an object's own flags and works out its hierarchy state on demand, while creation and
 * component attachment go to the current World. Active state and scene are found by walking up the
 * parent transforms, so their cost grows with depth.
 */
#include "engine/base/object.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/base/log.h"
#include "engine/base/scene.h"
#include "engine/base/world.h"

namespace engine {

namespace {
// One counter serves all objects, so a change reported for one moves the stamp seen for the others
// too.
uint64_t g_components_stamp = 1;
}  // namespace

uint64_t Object::componentsStamp() {
    return g_components_stamp;
}

void Object::ComponentsChanged() {
    ++g_components_stamp;
}

Object::Object(std::string name) : name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

Object* Object::Create(std::string name) {
    return World::Current().CreateObject(std::move(name));
}

Object* Object::CreateTemplate(std::string name) {
    return World::Current().CreateObject(std::move(name), true);
}

void Object::SetLayer(int layer) {
    // A refused layer, such as 32, is logged and the previous one stays.
    if (layer < 0 || layer > 31) {
        Log::Error("Object '" + name() + "': layer " + std::to_string(layer) + " is out of 0..31");
        return;
    }
    layer_ = layer;
}

bool Object::activeInHierarchy() const {
    if (is_template_ || !IsAlive()) return false;
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().active_self_) return false;
    return true;
}

void Object::SetActive(bool active) {
    if (active_self_ == active) return;
    // Must be read before the flag changes, since the walk starts with this object's own flag.
    const bool was = activeInHierarchy();
    active_self_ = active;
    if (!is_template_ && World::HasCurrent()) World::Current().OnActiveSelfChanged(*this, was);
}

// Only the root's scene_ counts; a child's own value is not consulted.
Scene* Object::scene() const {
    const Transform* t = &transform_;
    while (t->parent())
        t = t->parent();
    return t->gameObject().scene_;
}

bool Object::isPersistent() const {
    Scene* s = scene();
    return s && s->isPersistent();
}

Component* Object::AddComponent(std::unique_ptr<Component> component,
                                const ComponentTypeInfo& type) {
    if (!component) throw std::invalid_argument("Object.AddComponent: no component");
    const Component& added = *component;
    // typeid sees the dynamic type and the match is exact, so a subclass of the registered type is
    // refused too.
    if (!type.cpp_type || typeid(added) != *type.cpp_type)
        throw std::invalid_argument("Object.AddComponent: the component is not a " +
                                    std::string(type.full_name));
    Component* raw = component.get();
    Attach(std::move(component), type);
    return raw;
}

void Object::Attach(std::unique_ptr<Component> component, const ComponentTypeInfo& type) {
    World::Current().AttachComponent(*this, std::move(component), type);
}

}  // namespace engine
