#pragma once
// What a paying zone can do with a pickup that the carried stock hands out for one payment
// (Storage::RemoveStack): send it flying into the zone. The pickup component of every template
// in Storage's pickup list implements it; once the flight ends the pickup returns itself to the
// pool.
namespace engine {
class Transform;
}  // namespace engine

namespace Qorv_Rillwright::Scripts::Core::Interface {

class IPickup {
public:
    virtual ~IPickup() = default;
    // Jumps into `target`'s position, then goes back to the pool.
    virtual void MoveTo(engine::Transform& target) = 0;
};

}  // namespace Qorv_Rillwright::Scripts::Core::Interface
