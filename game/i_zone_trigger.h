#pragma once
// A paying zone as its part sees it: the purchase event and the commander that receives the
// building command.
//
// - AddZonePurchased(handler) -> token, RemoveZonePurchased(token): ZonePurchased, raised (once)
//   when the zone's bill has been paid in full.
// - SetCommander(commander): who gets the building command; normally the worker that entered.
// Implementers are components (InterfaceRef keeps them by handle).
#include <functional>

#include "engine/base/event.h"
#include "game/commands.h"

namespace Qorv_Rillwright::Scripts::Core::Interface {

class IZoneTrigger {
public:
    using PurchasedHandler = std::function<void()>;

    virtual ~IZoneTrigger() = default;
    virtual engine::EventToken AddZonePurchased(PurchasedHandler handler) = 0;
    virtual bool RemoveZonePurchased(engine::EventToken token) = 0;
    virtual void SetCommander(Logic::Players::Commander::ICommander* commander) = 0;
};

}  // namespace Qorv_Rillwright::Scripts::Core::Interface
