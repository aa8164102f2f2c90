/*
 * Copies out a scene's root list and runs the completion handlers of asynchronous operations.
 */
#include "engine/base/scene.h"

#include "engine/base/log.h"
#include "engine/base/world.h"

namespace engine {

std::vector<Object*> Scene::GetRootObjects() const {
    return roots_;
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> handler) {
    if (done_) {
        handler(*this);
        return;
    }
    handlers_.push_back(std::move(handler));
}

void AsyncOperation::Complete() {
    // Set before the handlers run, so a handler that subscribes another one has it called at once.
    done_ = true;
    auto handlers = std::move(handlers_);
    handlers_.clear();
    for (auto& h : handlers)
        GuardedCall([&] { h(*this); });
}

}  // namespace engine
