/*
 * Keeps the current culture in per-world state, so a new world starts from the invariant defaults.
 * Current returns a reference into that state, or to a static invariant object when no world
 * exists.
 */
#include "widgets/qorv_culture.h"

#include "engine/base/log.h"
#include "engine/base/world.h"

namespace {

struct CurrentCultureState {
    QorvCulture culture;
};

}  // namespace

const QorvCulture& QorvCulture::Current() {
    static const QorvCulture kInvariant;
    if (!engine::World::HasCurrent()) return kInvariant;
    return engine::World::Current().Statics<CurrentCultureState>().culture;
}

void QorvCulture::SetCurrent(QorvCulture culture) {
    if (!engine::World::HasCurrent()) {
        engine::Log::Error("QorvCulture: no world to set the current culture in");
        return;
    }
    engine::World::Current().Statics<CurrentCultureState>().culture = std::move(culture);
}
