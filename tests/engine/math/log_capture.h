#pragma once
// Captures log lines for one test and keeps standard error quiet.
#include <memory>

#include <gtest/gtest.h>

#include "engine/base/log.h"

namespace rwtest {

class LogCaptureTest : public ::testing::Test {
protected:
    LogCaptureTest() {
        engine::Log::SetStderrEnabled(false);
        engine::Log::AddSink(sink_);
    }
    ~LogCaptureTest() override {
        engine::Log::RemoveSink(sink_);
        engine::Log::SetStderrEnabled(true);
    }
    engine::CapturingLogSink& log() { return *sink_; }

private:
    std::shared_ptr<engine::CapturingLogSink> sink_ = std::make_shared<engine::CapturingLogSink>();
};

}  // namespace rwtest
