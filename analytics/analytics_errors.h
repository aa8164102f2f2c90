#pragma once
// The failures the analytics record reports. Each is a distinct type so callers (and the task
// scheduler's unobserved-exception hook) can tell them apart; every message names the key.
#include <stdexcept>
#include <string>

namespace Qorv::QorvCore::Scripts::GameAnalytics::Runtime {

// A parameter read as a type its stored value does not convert to.
class InvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A stored "nothing" read as an integer or enumeration, or a missing object used.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A key added to a parameter dictionary that already holds it.
class DuplicateKeyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::Runtime
