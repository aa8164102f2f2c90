/*
 * Implements the parts of Component that need the owning object or the world: name forwarding, the
 * enabled switch and the combined state queries.
 */
#include "engine/base/component.h"

#include "engine/base/object.h"
#include "engine/base/world.h"

namespace engine {

// The object link, sequence and lifecycle flags start afresh, so the copy is unattached and not
// yet created.
Component::Component(const Component& other)
    : EngineObject(other), enabled_(other.enabled_), type_(other.type_) {}

Transform& Component::transform() const {
    return object_->transform();
}

const std::string& Component::name() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kNone;
    return object_ ? object_->name() : kNone;
}

void Component::SetName(std::string name) {
    if (object_) object_->SetName(std::move(name));
}

namespace {
uint64_t g_enabled_stamp = 0;
}  // namespace

uint64_t Component::enabledStamp() {
    return g_enabled_stamp;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    ++g_enabled_stamp;
    // The stamp has already moved, so it also counts switches on unattached components, which the
    // world is not told about.
    if (object_ && IsAlive() && World::HasCurrent()) World::Current().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return IsAlive() && enabled_ && created_ && object_ && object_->activeInHierarchy();
}

bool Component::isBeingDestroyed() const {
    return destroying_ || (object_ && object_->isBeingDestroyed());
}

}  // namespace engine
