#pragma once
// The command channel into the worker: what is sent (the command records) and who takes it
// (ICommander).
//
// Senders and moments:
// - SetInteractionObjectCommand: the idle state, when its search found an active interactable,
//   just before it switches to work.
// - InteractionCommand: Player::HitLogicEvent, at each impact frame of a hit animation; one hit.
// - BuildingConstructionCommand: a paying zone, through the ICommander that entered it, on each
//   payment tick that finds its bill empty.
// Receivers tell the records apart by type (dynamic_cast). A record lives for the call that
// raises it; receivers copy what they keep.
#include "engine/base/event.h"
#include "engine/data/transform_ref.h"
#include "game/i_interactable.h"

namespace Qorv_Rillwright::Scripts::Logic::Players::Commander {

class ICommand {
public:
    virtual ~ICommand() = default;
};

struct SetInteractionObjectCommand : ICommand {
    explicit SetInteractionObjectCommand(Core::Interface::IInteractable* interactableObject)
        : InteractableObject(interactableObject) {}
    Core::Interface::IInteractable* InteractableObject = nullptr;
};

struct InteractionCommand : ICommand {};

struct BuildingConstructionCommand : ICommand {
    BuildingConstructionCommand(float constructionTime, engine::Transform* pillar)
        : ConstructionTime(constructionTime), Pillar(pillar) {}
    float ConstructionTime = 0.0f;  // seconds
    engine::TransformRef Pillar;    // the part under construction
};

class ICommander {
public:
    using Handler = engine::Event<const ICommand&>::Handler;

    virtual ~ICommander() = default;
    // CommandReceived add and remove.
    virtual engine::EventToken AddCommandReceived(Handler handler) = 0;
    virtual bool RemoveCommandReceived(engine::EventToken token) = 0;
    // Raises CommandReceived with `command` when it has handlers; otherwise nothing happens.
    virtual void Command(const ICommand& command) = 0;
};

}  // namespace Qorv_Rillwright::Scripts::Logic::Players::Commander
