/*
 * A call is traced before its hook runs, so a throwing hook still leaves its entry; the filter
 * matches substrings.
 */
#include "tests/support/lifecycle_recorder.h"

namespace rwtest {

void LifecycleRecorder::Record(const std::string& call) {
    if (trace) trace->push_back(label + "." + call);
    if (on_call) on_call(call);
}

Trace Only(const Trace& trace, const std::string& call) {
    Trace out;
    for (const auto& t : trace)
        if (t.find(call) != std::string::npos) out.push_back(t);
    return out;
}

}  // namespace rwtest
