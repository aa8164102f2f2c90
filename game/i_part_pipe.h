#pragma once
// The links of a level's pipeline (water tower -> pipe parts -> final pipe) as the walk along
// it sees them.
//
// - IPartPipe::CheckThisPart(): may water flow on into this link? A built part passes the
//   question on and answers true, the first unbuilt part opens its zone and answers false, the
//   final pipe opens and answers true.
// - IWaterfall::OffWaterFall(): the waterfall at the link's open end stops (the water now flows
//   into the next link).
// Implementers are components, found on a link's scene object by interface.
namespace Qorv_Rillwright::Scripts::InteractionObjects {

class IPartPipe {
public:
    virtual ~IPartPipe() = default;
    virtual bool CheckThisPart() = 0;
};

class IWaterfall {
public:
    virtual ~IWaterfall() = default;
    virtual void OffWaterFall() = 0;
};

}  // namespace Qorv_Rillwright::Scripts::InteractionObjects
