#pragma once
// Holds a run-time object that a component builds for itself (at start, say). Components are
// copied when templates are instantiated; a copy starts empty instead of sharing or copying the
// original's run-time object.
#include <memory>
#include <utility>

template <class T>
class QorvRuntimeOwned {
public:
    QorvRuntimeOwned() = default;
    QorvRuntimeOwned(const QorvRuntimeOwned&) {}
    QorvRuntimeOwned& operator=(const QorvRuntimeOwned&) { return *this; }

    template <class... Args>
    T& Emplace(Args&&... args) {
        value_ = std::make_unique<T>(std::forward<Args>(args)...);
        return *value_;
    }
    void Reset() { value_.reset(); }
    T* get() const { return value_.get(); }
    T* operator->() const { return value_.get(); }
    explicit operator bool() const { return value_ != nullptr; }

private:
    std::unique_ptr<T> value_;
};
