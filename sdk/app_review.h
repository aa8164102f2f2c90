#pragma once
// The store's in-app review flow: a manager requests a review flow, which grants a review info,
// and launches the flow with that info, which shows the store's rating prompt. This stand-in
// shows nothing: by default every request and launch ends without an error, on every platform.
//
// Both calls return an operation at once; it completes `latencyFrames()` frames later (default 1)
// in the task phase, on the main thread, never inside the call. A routine waits for it with
// `co_await sdk::WaitUntilDone(operation)` (it polls isDone() once per routine phase and resumes
// in the routine phase of the frame it completes).
//
// Outcomes are scripted per call, in order: each request (each launch) takes the next outcome
// scripted for requests (for launches), and when none is left it ends without an error. An outcome
// either completes with an error code or makes the call itself throw std::runtime_error.
// A launch with a review info this manager did not grant, or one already launched, completes with
// InvalidRequest. Manager creations and calls are recorded by name in ReviewManager::Calls():
// "CreateManager", "RequestReviewFlow", "LaunchReviewFlow". Scripts and records are process-wide
// (Reset clears them).
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/routine.h"
#include "engine/base/field_table.h"

namespace sdk {

enum class ReviewErrorCode {
    NoError = 0,
    StoreUnavailable,  // no store on the device, or its services are off
    NetworkError,
    RequestFailed,   // the store refused to grant a review flow
    LaunchFailed,    // the prompt could not be shown
    InvalidRequest,  // a review info not granted by this manager, or used already
    InternalError,
};
RW_ENUM_NAMES(ReviewErrorCode, NoError, StoreUnavailable, NetworkError, RequestFailed, LaunchFailed,
              InvalidRequest, InternalError)
// The enumerator's name, e.g. "RequestFailed"; "Unknown" outside the list.
const char* ToString(ReviewErrorCode code);

// A granted review flow; launched once.
class PlayReviewInfo {
public:
    uint64_t id() const { return id_; }

private:
    friend class ReviewManager;
    PlayReviewInfo(uint64_t manager, uint64_t id) : manager_(manager), id_(id) {}
    uint64_t manager_;
    uint64_t id_;
};

// The completion part shared by every operation.
class PlayAsyncOperationBase {
public:
    bool isDone() const { return done_; }
    // NoError while pending.
    ReviewErrorCode Error() const { return error_; }

protected:
    void Finish(ReviewErrorCode error) {
        error_ = error;
        done_ = true;
    }

private:
    bool done_ = false;
    ReviewErrorCode error_ = ReviewErrorCode::NoError;
};

template <class T>
class PlayAsyncOperation final : public PlayAsyncOperationBase {
public:
    // The result of an operation done without an error; std::logic_error otherwise.
    const T& GetResult() const {
        if (!result_) throw std::logic_error("the review operation has no result");
        return *result_;
    }

private:
    friend class ReviewManager;
    void Complete(ReviewErrorCode error, std::optional<T> result) {
        if (error == ReviewErrorCode::NoError) result_ = std::move(result);
        Finish(error);
    }
    std::optional<T> result_;
};

template <>
class PlayAsyncOperation<void> final : public PlayAsyncOperationBase {
private:
    friend class ReviewManager;
    void Complete(ReviewErrorCode error) { Finish(error); }
};

using ReviewFlowRequest = std::shared_ptr<PlayAsyncOperation<PlayReviewInfo>>;
using ReviewFlowLaunch = std::shared_ptr<PlayAsyncOperation<void>>;

// A routine wait for an operation (an empty one never completes).
template <class T>
engine::DoneWait WaitUntilDone(std::shared_ptr<PlayAsyncOperation<T>> operation) {
    return engine::WaitUntilDone([operation] { return operation && operation->isDone(); });
}

class ReviewManager {
public:
    ReviewManager();

    // Throws std::runtime_error when the call's scripted outcome is to throw.
    ReviewFlowRequest RequestReviewFlow();
    ReviewFlowLaunch LaunchReviewFlow(const PlayReviewInfo& info);

    // --- scripts and records (tests) ------------------------------------------------------
    static void ScriptNextRequest(ReviewErrorCode error);
    static void ScriptNextRequestThrows();
    static void ScriptNextLaunch(ReviewErrorCode error);
    static void ScriptNextLaunchThrows();
    static void SetLatencyFrames(int frames);  // < 1 counts as 1
    static int latencyFrames();
    static const std::vector<std::string>& Calls();
    // Launches that ended without an error (the prompts a player would have seen).
    static int PromptsShown();
    static void Reset();

private:
    uint64_t serial_;
    uint64_t next_info_ = 1;
    std::vector<uint64_t> granted_;  // granted and not launched yet
};

}  // namespace sdk
