/*
 * Runs the packets through nested coroutines: LoadPacket starts LoadingFlow and returns,
 * LoadingFlow awaits RunPackets, and that awaits RunPacket for one packet at a time. Progress
 * texts go from a packet's handleProgress through a listener to UpdateState. The coroutines hold
 * the loader by handle and test it again after their waits, since the asset can be unloaded
 * meanwhile. What a packet's Load() throws is caught in RunPackets, so the outer catch in
 * LoadingFlow is left for everything else.
 */
#include "shell/loading_steps/qorv_packet_loader.h"

#include <exception>
#include <stdexcept>

#include "core/base/qorv_log.h"
#include "engine/async/task_waits.h"
#include "engine/base/log.h"

namespace Qorv::QorvCore::Scripts::SplashScreen {
namespace {

using Log::QorvLog;

constexpr const char* kSystem = "QorvPacketLoader";

// An exception_ptr can be read only by rethrowing and catching it. `error` must not be null, which
// rethrow_exception does not allow.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// For index 2, asset name "A" and namePacket "Maps" the label is: packets[2] 'A' (Maps).
std::string PacketLabel(const QorvPacket& packet, size_t index) {
    std::string label = "packets[" + std::to_string(index) + "]";
    if (!packet.name().empty()) label += " '" + packet.name() + "'";
    return label + " (" + packet.namePacket + ")";
}

void ReportUnloaded() {
    QorvLog::LogError(kSystem,
                      "the packet loader was unloaded while loading; allPacketLoaded was not "
                      "raised");
}

}  // namespace

void QorvPacketLoader::LoadPacket() {
    engine::Log::Info(kStartLine);
    Loader();
}

void QorvPacketLoader::Loader() {
    UpdateState(kCheckingText);
    LoadingFlow(engine::Ref<QorvPacketLoader>(this));
}

void QorvPacketLoader::UpdateState(const std::string& state) {
    handleGlobalProgressState.Raise(state);
}

// Exceptions stop here because one that reached LoadingFlow would end it before allPacketLoaded is
// raised.
void QorvPacketLoader::UserFeedback() {
    if (!enabledFeedback) return;
    try {
        sdk::Haptics::Play(hapticTypes);
    } catch (const std::exception& e) {
        QorvLog::LogException(e);
    } catch (...) {
        QorvLog::LogException(std::current_exception());
    }
}

engine::FireAndForget QorvPacketLoader::LoadingFlow(engine::Ref<QorvPacketLoader> self) {
    try {
        co_await engine::Delay(self->timeDelayMs);
        if (!self) {
            ReportUnloaded();
            co_return;
        }
        if (self->packets.empty()) {
            self->UpdateState(kUpToDateText);
            self->UserFeedback();
        } else {
            co_await RunPackets(self);
            if (!self) {
                ReportUnloaded();
                co_return;
            }
            self->UserFeedback();
            self->UpdateState(kFinishedText);
        }
        co_await engine::Delay(self->timeDelayMs);
        if (!self) {
            ReportUnloaded();
            co_return;
        }
        self->allPacketLoaded.Raise();
    } catch (...) {
        QorvLog::LogError(kSystem, "loading stopped: " + Describe(std::current_exception()) +
                                       "; allPacketLoaded was not raised");
    }
}

engine::Task<void> QorvPacketLoader::RunPackets(engine::Ref<QorvPacketLoader> self) {
    // A copy: the designers' list may change while a packet loads.
    const std::vector<engine::Ref<QorvPacket>> list = self->packets;
    for (size_t i = 0; i < list.size(); ++i) {
        engine::Ref<QorvPacket> packet = list[i];
        if (!packet) {
            QorvLog::LogError(kSystem, "packets[" + std::to_string(i) + "] is empty; skipped");
            continue;
        }
        // Built before the wait, so a failure can still be named if the packet is gone afterwards.
        const std::string label = PacketLabel(*packet, i);
        // The exception is kept rather than handled in the catch block, so that the listeners are
        // removed after success and failure alike.
        std::exception_ptr failure;
        try {
            co_await RunPacket(self, packet);
        } catch (...) {
            failure = std::current_exception();
        }
        if (packet) packet->handleProgress.RemoveAllListeners();
        if (failure)
            QorvLog::LogError(kSystem, label + " failed: " + Describe(failure) +
                                           "; loading goes on with the next packet");
        // Ends quietly: LoadingFlow makes the same test after its await and writes the error line.
        if (!self) co_return;
    }
}

engine::Task<void> QorvPacketLoader::RunPacket(engine::Ref<QorvPacketLoader> self,
                                               engine::Ref<QorvPacket> packet) {
    // Attached before Load() is called, so texts raised during the call itself are forwarded too.
    packet->handleProgress.AddListener([self](const std::string& text) {
        if (self) self->UpdateState(text);
    });
    engine::Task<void> loading = packet->Load();
    // Thrown before the await, this counts as a failure of this packet alone.
    if (!loading.valid()) throw std::logic_error("Load() gave no task");
    co_await loading;
}

}  // namespace Qorv::QorvCore::Scripts::SplashScreen
