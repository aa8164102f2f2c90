#pragma once
// A designer-made loading step ("packet") that the packet loader runs during start-up. A packet
// is a settings asset: one shared instance per asset name for the whole run, so its progress, its
// loaded flag and the listeners of its progress event persist between uses.
//
// - Progress (set): stores the value, then raises handleProgress with "<namePacket>... <value>%"
//   (the value in shortest round-trip form with '.' as decimal mark: 42.5 gives "42.5", 100
//   gives "100"), then marks the packet loaded once the stored value is 100 or more. A lower
//   value later never clears the loaded flag.
// - Load(): the step itself, a frame-loop task that completes when the packet is done. It may
//   fault; the packet loader reports that and goes on with the next packet.
//
// Asset types derive from this class and register themselves with RegisterSplashTypes
// (shell/splash/qorv_splash_registration.h). Designer fields: handleProgress, namePacket, _loaded,
// _progress.
#include <string>

#include "core/base/qorv_event_handles.h"
#include "engine/async/task.h"
#include "engine/base/asset.h"
#include "engine/data/fields.h"

class QorvPacket : public engine::Asset {
public:
    QorvEventHandleString handleProgress;
    std::string namePacket;

    bool Loaded() const { return _loaded; }
    void SetLoaded(bool loaded) { _loaded = loaded; }
    float Progress() const { return _progress; }
    void SetProgress(float progress);

    virtual engine::Task<void> Load() = 0;

    // The text SetProgress raises: "<name>... <value>%".
    static std::string FormatProgress(const std::string& name, float progress);

protected:
    QorvPacket() = default;

private:
    bool _loaded = false;
    float _progress = 0.0f;

public:
    RW_FIELDS(QorvPacket, handleProgress, namePacket, _loaded, _progress)
};
