/*
 * Keeps two times as texts in per-world statics and compares them with the clock to decide whether
 * a day-N event is due. TryLogRetention fetches both through the getters, which fill an empty text
 * by way of the Clear functions, then parses them, sends at most one record and moves the last
 * login forward. The getters and the Clear functions load the stored texts first: SaveLocal writes
 * both keys at once, and without the load it could replace a stored time with an empty text.
 */
#include "analytics/qorv_retention_detector.h"

#include <cctype>
#include <memory>
#include <utility>

#include "analytics/qorv_analytics.h"
#include "analytics/qorv_game_event.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/base/world.h"
#include "engine/save/persistent_data.h"

namespace Qorv::QorvCore::Scripts::GameAnalytics {
namespace {

using Detector = QorvRetentionDetector;

struct RetentionStatics {
    std::string last_login_time;
    std::string install_time;
    // Tells "not read yet" from "read and found absent"; the two texts are empty in both cases.
    bool loaded = false;
    std::set<Detector::DayFlags> day_flags = {
        Detector::DayFlags::Day_3,  Detector::DayFlags::Day_5,  Detector::DayFlags::Day_7,
        Detector::DayFlags::Day_10, Detector::DayFlags::Day_15, Detector::DayFlags::Day_20,
    };
};

RetentionStatics& Statics() {
    return engine::World::Current().Statics<RetentionStatics>();
}

void EnsureLoaded() {
    if (!Statics().loaded) Detector::LoadLocal();
}

// Dropping the fraction matches the stored texts, which hold whole seconds, so a time stored and
// read back within the same second compares equal to now.
Detector::TimePoint Now() {
    return std::chrono::floor<std::chrono::seconds>(engine::Time::LocalNow());
}

// Reads a stored time; a text of any other form is reported and replaced by now.
Detector::TimePoint ReadStoredTime(std::string text, std::string_view key, void (*reset)(),
                                   std::string (*get)()) {
    if (auto time = Detector::ParseTime(text)) return *time;
    engine::Log::Error("Retention: stored '" + std::string(key) + "' is not a date-time ('" + text +
                       "'); it is reset to the current time.");
    // reset stores the current time and get returns its text, so the dereference below relies on
    // ParseTime accepting whatever FormatTime writes.
    reset();
    return *Detector::ParseTime(get());
}

// Parses `count` digits at `pos`; false when any is not a digit.
bool ReadDigits(std::string_view text, size_t pos, size_t count, int& out) {
    // The caller must make sure that pos + count stays within the text; ParseTime does so with its
    // length test. At most four digits are read, so the value cannot overflow.
    out = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

void Detector::LoadLocal() {
    RetentionStatics& s = Statics();
    engine::SaveStore& store = engine::PersistentData::SaveStore();
    s.install_time = store.GetString(kInstallTimeKey, "");
    s.last_login_time = store.GetString(kLastLoginTimeKey, "");
    s.loaded = true;
}

void Detector::SaveLocal() {
    // Does not load first, so a caller must have filled both statics before saving.
    const RetentionStatics& s = Statics();
    engine::SaveStore& store = engine::PersistentData::SaveStore();
    store.SetString(kInstallTimeKey, s.install_time);
    store.SetString(kLastLoginTimeKey, s.last_login_time);
}

std::string Detector::GetInstallTime() {
    EnsureLoaded();
    if (Statics().install_time.empty()) ClearInstallTime();
    return Statics().install_time;
}

std::string Detector::GetLastLoginTime() {
    EnsureLoaded();
    if (Statics().last_login_time.empty()) ClearLastLoginTime();
    return Statics().last_login_time;
}

void Detector::ClearInstallTime() {
    EnsureLoaded();
    Statics().install_time = FormatTime(Now());
    SaveLocal();
}

void Detector::ClearLastLoginTime() {
    EnsureLoaded();
    Statics().last_login_time = FormatTime(Now());
    SaveLocal();
}

void Detector::TryLogRetention() {
    using namespace std::chrono;
    const TimePoint now = Now();
    const TimePoint last = ReadStoredTime(GetLastLoginTime(), kLastLoginTimeKey,
                                          &ClearLastLoginTime, &GetLastLoginTime);
    const TimePoint install =
        ReadStoredTime(GetInstallTime(), kInstallTimeKey, &ClearInstallTime, &GetInstallTime);

    // duration_cast truncates toward zero.
    const auto days = static_cast<int32_t>(duration_cast<std::chrono::days>(now - install).count());

    // Returning here leaves the stored times alone, so the check keeps ending at this point until
    // the clock has caught up with them. Equal times pass.
    if (now < last || now < install) {
        engine::Log::Warning(std::string(warn_time_travel));
        return;
    }

    // The first test compares calendar dates, while days counts full 24-hour spans. Installed on
    // the 1st at 23:00 and last seen on the 3rd, a check on the 4th at 22:00 has days = 2 and
    // sends nothing; another on the 4th at 23:30 has days = 3 but finds the same date, so it sends
    // nothing either.
    if (floor<std::chrono::days>(now) > floor<std::chrono::days>(last) && PassesDayFilter(days)) {
        Runtime::QorvGameEvent gameEvent;
        gameEvent.QorvAnalyticsEventType = Runtime::QorvAnalyticsEventType::Custom;
        gameEvent.EventParams = std::make_shared<Runtime::EventParamsDictionary>();
        gameEvent.EventParams->Add(RetentionKey(days), Runtime::ParamValue());
        QorvAnalytics::LogEvent(gameEvent);
    }

    // Done even when no event was due, so that a later check on the same date does not count as a
    // return on a new day.
    Statics().last_login_time = FormatTime(now);
    SaveLocal();
}

std::set<Detector::DayFlags>& Detector::retentionDayFlags() {
    return Statics().day_flags;
}

// DayFlags has a fixed underlying type, so a count without a member can still be cast; 4, for
// example, is simply not found in the default set.
bool Detector::PassesDayFilter(int32_t days) {
    return Statics().day_flags.count(static_cast<DayFlags>(days)) > 0;
}

std::string Detector::RetentionKey(int32_t days) {
    std::string key(key_event);
    // key_event must contain the placeholder, whose length is the 3 below; for 7 days the result
    // is "d7_retained".
    const size_t slot = key.find("{0}");
    return key.replace(slot, 3, std::to_string(days));
}

std::string Detector::FormatTime(TimePoint time) {
    return QorvAnalytics::FormatTimestamp(time);
}

std::optional<Detector::TimePoint> Detector::ParseTime(std::string_view text) {
    using namespace std::chrono;
    // MM/dd/yyyy HH:mm:ss
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    int month, day, year, hour, minute, second;
    if (!ReadDigits(text, 0, 2, month) || !ReadDigits(text, 3, 2, day) ||
        !ReadDigits(text, 6, 4, year) || !ReadDigits(text, 11, 2, hour) ||
        !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second))
        return std::nullopt;
    const year_month_day date{std::chrono::year(year), std::chrono::month(month),
                              std::chrono::day(day)};
    // ReadDigits cannot give negative numbers, so upper limits are enough for the clock part. ok()
    // rejects dates such as 02/30, but it accepts year 0, which is why the year has a test of its
    // own.
    if (year < 1 || !date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return sys_days(date) + hours(hour) + minutes(minute) + seconds(second);
}

const std::string& Detector::install_time() {
    return Statics().install_time;
}

const std::string& Detector::last_login_time() {
    return Statics().last_login_time;
}

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics
