#pragma once
// Engine log with four channels. Every line goes to the installed sinks in order; the default
// sink writes to standard error. Texts are UTF-8 and pass through unchanged (Russian included).
// Main-thread use is expected, but the sink list is locked so a worker's line is never torn.
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

std::string_view ToString(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogLine& line) = 0;
};

// Writes "[level] text" lines to standard error.
class StderrLogSink final : public LogSink {
public:
    void Write(const LogLine& line) override;
};

// Keeps every line; for tests and for the executable's "was an error logged" exit status.
class CapturingLogSink final : public LogSink {
public:
    void Write(const LogLine& line) override;
    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts(LogLevel level) const;
    // Number of Error and Exception lines.
    size_t ErrorCount() const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // Writes the exception's message (type-erased through std::exception_ptr) on the exception
    // channel. Non-standard exceptions are written as "unknown exception".
    static void Exception(const std::exception_ptr& error);
    static void Exception(const std::exception& error);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // Drops every sink, including the default one.
    static void ClearSinks();
    // Restores the single default standard-error sink.
    static void ResetToDefault();
    // When false the default standard-error sink stays silent (tests keep their output clean).
    static void SetStderrEnabled(bool enabled);

private:
    static void Write(LogLevel level, std::string_view text);
};

}  // namespace engine
