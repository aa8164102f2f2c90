#pragma once
// What a component on a pooled object hears from PoolManager.
//
// The slots, in order:
// 1. creation: the implementing component's own engine OnCreated call; the pool never calls it.
// 2. OnSpawn(): after PoolManager::GetPool has taken (or created), activated and placed the
//    object. Only the first component of the object that implements IPool is told.
// 3. OnDespawn(): after PoolManager::SetPool has put the object in its list and before it
//    deactivates it.
namespace Qorv_Rillwright::Scripts::Core::Interface {

class IPool {
public:
    virtual ~IPool() = default;
    virtual void OnSpawn() = 0;
    virtual void OnDespawn() = 0;
};

}  // namespace Qorv_Rillwright::Scripts::Core::Interface
