#pragma once
// The bundle packet: a loading step that is done at once. Load() gives an already completed task
// and changes neither the progress nor the loaded flag. Asset type "LoadPacketBundle"; its
// designer fields are those of QorvPacket.
#include "engine/data/field_asset.h"
#include "shell/loading_steps/qorv_packet.h"

namespace Qorv::QorvCore {

class LoadPacketBundle final : public QorvPacket {
    RW_ASSET_TYPE("LoadPacketBundle")

    engine::Task<void> Load() override;
};

}  // namespace Qorv::QorvCore
