#pragma once
// The packet loader: a settings asset that runs the designers' loading steps (packets) one after
// the other during start-up, forwards every progress text through handleGlobalProgressState,
// plays a short haptic when done and raises allPacketLoaded. The loader calls LoadPacket() once
// per run, from its LoadingExternalPackages state, after binding its receivers to the two events.
//
// LoadPacket(): writes "Start Loaded Pack" to the engine's log, raises "Проверка обновлений..."
// inside the call and starts the loading flow, a frame-loop task (it does not wait for it):
//   1. waits timeDelayMs of scaled time (the task phase of a later frame, at least the next);
//   2. no packets: "Актуальная версия клиента!", the haptic, a second pause, allPacketLoaded;
//   3. otherwise, for each packet in list order: forwards the packet's progress texts while its
//      Load() runs, awaits it, then removes every code-added listener of the packet's
//      handleProgress (designer-wired ones stay); then the haptic, "Загрузка завершена!", a
//      second pause and allPacketLoaded.
// The two endings differ on purpose: without packets the text comes before the haptic.
//
// Failures never leave start-up hanging without a word:
// - an empty slot in packets is one error line and is skipped;
// - a packet whose Load() throws or faults is one error line naming it; its code listeners are
//   removed and the next packet runs; allPacketLoaded is still raised at the end;
// - a haptic that throws goes to QorvLog.LogException and loading goes on;
// - anything else that throws inside the flow (a receiver of the texts, a listener of
//   allPacketLoaded) ends the flow with one error line saying so;
// - the asset unloaded while the flow waits ends it with one error line.
//
// The haptic does not depend on the game's vibration switch; only enabledFeedback turns it off.
// soundFeedback is kept for the designers and not played.
//
// Designer fields, in order: timeDelayMs, enabledFeedback, soundFeedback (an AudioClip name),
// hapticTypes (a preset name such as "LightImpact" or its number), handleGlobalProgressState,
// allPacketLoaded, packets (asset names of packets). Asset type "QorvPacketLoader". Bindable
// operations: LoadPacket, UpdateState(string), UserFeedback. Main thread only.
#include <string>
#include <vector>

#include "core/base/qorv_event_handles.h"
#include "engine/async/task.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/handle.h"
#include "engine/data/field_asset.h"
#include "engine/events/bindable_ops.h"
#include "sdk/haptics.h"
#include "shell/loading_steps/qorv_packet.h"

namespace Qorv::QorvCore::Scripts::SplashScreen {

class QorvPacketLoader final : public engine::Asset {
    RW_ASSET_TYPE("QorvPacketLoader")

    static constexpr const char* kStartLine = "Start Loaded Pack";
    static constexpr const char* kCheckingText = "Проверка обновлений...";
    static constexpr const char* kUpToDateText = "Актуальная версия клиента!";
    static constexpr const char* kFinishedText = "Загрузка завершена!";

    int32_t timeDelayMs = 10;
    bool enabledFeedback = true;
    engine::Ref<engine::AudioClip> soundFeedback;
    sdk::HapticTypes hapticTypes = sdk::HapticTypes::LightImpact;
    QorvEventHandleString handleGlobalProgressState;
    engine::DesignerEvent<> allPacketLoaded;
    std::vector<engine::Ref<QorvPacket>> packets;

    void LoadPacket();
    // Raises handleGlobalProgressState with `state`.
    void UpdateState(const std::string& state);
    // Plays hapticTypes when enabledFeedback is on; a failure of the library is logged.
    void UserFeedback();

    RW_FIELDS(QorvPacketLoader, timeDelayMs, enabledFeedback, soundFeedback, hapticTypes,
              handleGlobalProgressState, allPacketLoaded, packets)
    RW_BINDABLE(QorvPacketLoader, LoadPacket, UpdateState, UserFeedback)

private:
    void Loader();
    static engine::FireAndForget LoadingFlow(engine::Ref<QorvPacketLoader> self);
    static engine::Task<void> RunPackets(engine::Ref<QorvPacketLoader> self);
    static engine::Task<void> RunPacket(engine::Ref<QorvPacketLoader> self,
                                        engine::Ref<QorvPacket> packet);
};

}  // namespace Qorv::QorvCore::Scripts::SplashScreen
