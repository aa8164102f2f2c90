/*
 * Turns log calls into LogLine values and hands them to the installed sinks in list order. The
 * public channel methods end in Log::Write, which copies the sink list under its mutex and calls
 * the sinks with that mutex released. The list and the standard-error switch are process-wide
 * state, while a capturing sink guards its stored lines with a mutex of its own.
 */
#include "engine/base/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine {
namespace {

std::atomic<bool> g_stderr_enabled{true};

struct SinkList {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks{std::make_shared<StderrLogSink>()};
};

// Built on first use, so a log call made during static initialization still finds the default sink
// in place.
SinkList& Sinks() {
    static SinkList list;
    return list;
}

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}

void StderrLogSink::Write(const LogLine& line) {
    if (!g_stderr_enabled.load()) return;
    // A string_view need not end in a null character, so the level is printed with an explicit
    // length.
    std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(ToString(line.level).size()),
                 ToString(line.level).data(), line.text.c_str());
}

void CapturingLogSink::Write(const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}

std::vector<LogLine> CapturingLogSink::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> CapturingLogSink::Texts(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& line : lines_)
        if (line.level == level) texts.push_back(line.text);
    return texts;
}

size_t CapturingLogSink::ErrorCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [](const LogLine& l) {
        return l.level == LogLevel::Error || l.level == LogLevel::Exception;
    }));
}

bool CapturingLogSink::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}

void CapturingLogSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

// The concrete type behind the pointer is reached by rethrowing it and letting the catch clauses
// sort it. A null pointer must be tested first, because it cannot be rethrown.
void Log::Exception(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
        Write(LogLevel::Exception, "null exception");
    } catch (const std::exception& e) {
        Exception(e);
    } catch (...) {
        Write(LogLevel::Exception, "unknown exception");
    }
}

void Log::Exception(const std::exception& error) {
    Write(LogLevel::Exception, error.what());
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(Sinks().mutex);
    Sinks().sinks.push_back(std::move(sink));
}

// Drops every entry equal to the given sink, so one added twice goes completely. A Write that has
// already copied the list may still deliver its line to it.
void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(Sinks().mutex);
    auto& sinks = Sinks().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::ClearSinks() {
    std::lock_guard lock(Sinks().mutex);
    Sinks().sinks.clear();
}

void Log::ResetToDefault() {
    std::lock_guard lock(Sinks().mutex);
    Sinks().sinks.clear();
    Sinks().sinks.push_back(std::make_shared<StderrLogSink>());
}

void Log::SetStderrEnabled(bool enabled) {
    g_stderr_enabled.store(enabled);
}

// The copied shared pointers keep a sink alive if it is removed meanwhile, and calling it without
// the list lock lets a sink log or edit the list without deadlock.
void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(Sinks().mutex);
        sinks = Sinks().sinks;
    }
    for (auto& sink : sinks)
        sink->Write(line);
}

}  // namespace engine
