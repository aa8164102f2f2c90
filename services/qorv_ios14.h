#pragma once
// The singleton of the iOS tracking-consent module. It holds nothing of its own; nothing in the
// game creates or calls it, and reading Instance creates "[Qorv] QorvIos14" as for any framework
// singleton.
#include "core/base/qorv_singleton.h"

class QorvIos14 : public Qorv::QorvCore::Scripts::Patterns::QorvSingleton<QorvIos14> {
    RW_COMPONENT("QorvIos14")
};
