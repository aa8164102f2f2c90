/*
 * Turns date-time values into text and text back into values, both driven by a pattern string. The
 * pattern is first cut into tokens, which are then walked in order: formatting appends text for
 * each, parsing moves a cursor over the input. A bad pattern throws while it is being cut, before
 * any text is written or matched, whereas input that does not fit gives an empty optional. A
 * parsed zone is returned beside the reading, not applied to it.
 */
#include "core/time/qorv_date_time_pattern.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace Qorv::QorvCore::Scripts::QorvUtilities::Time {
namespace {

using namespace std::chrono;

// For a field, count is the length of its letter run and literal stays empty; for a literal, count
// stays 0 and literal holds at least one character.
struct Token {
    char field = 0;  // 0: literal
    int count = 0;
    std::string literal;
};

bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

void CheckField(char field, int count) {
    const bool ok =
        (field == 'y' && count == 4) || (field == 'f' && count >= 1 && count <= 7) ||
        (field == 'K' && count == 1) ||
        ((field == 'M' || field == 'd' || field == 'H' || field == 'm' || field == 's') &&
         count == 2);
    if (!ok)
        throw std::invalid_argument("unsupported date-time pattern token '" +
                                    std::string(static_cast<size_t>(count), field) + "'");
}

// Neighbouring literal characters join into one token, whether quoted, escaped or bare: "ss'.'fff"
// gives s with count 2, the literal ".", then f with count 3.
std::vector<Token> Tokenize(std::string_view pattern) {
    std::vector<Token> tokens;
    auto add_literal = [&tokens](char c) {
        if (tokens.empty() || tokens.back().field != 0) tokens.push_back({});
        tokens.back().literal.push_back(c);
    };
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            const size_t close = pattern.find('\'', i + 1);
            if (close == std::string_view::npos)
                throw std::invalid_argument("unterminated quote in date-time pattern");
            for (size_t k = i + 1; k < close; ++k)
                add_literal(pattern[k]);
            i = close + 1;
        } else if (c == '\\') {
            if (i + 1 >= pattern.size())
                throw std::invalid_argument("date-time pattern ends in an escape");
            add_literal(pattern[i + 1]);
            i += 2;
        } else if (IsLetter(c)) {
            size_t end = i;
            while (end < pattern.size() && pattern[end] == c)
                ++end;
            const int count = static_cast<int>(end - i);
            CheckField(c, count);
            tokens.push_back({c, count, {}});
            i = end;
        } else {
            add_literal(c);
            ++i;
        }
    }
    return tokens;
}

std::string Digits(int64_t value, int count) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", count, static_cast<long long>(value));
    return buffer;
}

std::string FormatOffset(seconds offset) {
    // The sign is split off first so that division and remainder work on a non-negative number:
    // -19800 seconds become 330 minutes and then "-05:30".
    const bool negative = offset < seconds{0};
    const auto total = duration_cast<minutes>(negative ? -offset : offset).count();
    return std::string(negative ? "-" : "+") + Digits(total / 60, 2) + ":" + Digits(total % 60, 2);
}

// Cursor over the input. pos_ must never pass the end of text_, because the subtraction in Digits
// is unsigned; Skip therefore needs a successful Peek before it. The text is viewed, not copied,
// and must outlive the reader.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }
    // On failure neither the position nor out changes, so a caller can try for optional digits and
    // carry on. Pattern counts go up to 7, which keeps value well within an int.
    bool Digits(int count, int& out) {
        if (text_.size() - pos_ < static_cast<size_t>(count)) return false;
        int value = 0;
        for (int k = 0; k < count; ++k) {
            const char c = text_[pos_ + static_cast<size_t>(k)];
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        pos_ += static_cast<size_t>(count);
        out = value;
        return true;
    }
    bool Literal(std::string_view literal) {
        if (text_.substr(pos_, literal.size()) != literal) return false;
        pos_ += literal.size();
        return true;
    }
    bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
    void Skip() { ++pos_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// K: "Z", "+hh:mm", "+hhmm", "+hh", or nothing.
bool ReadZone(Reader& in, std::optional<minutes>& offset) {
    if (in.Peek('Z')) {
        in.Skip();
        offset = minutes{0};
        return true;
    }
    if (!in.Peek('+') && !in.Peek('-')) return true;
    const bool negative = in.Peek('-');
    in.Skip();
    int h = 0;
    int m = 0;
    if (!in.Digits(2, h)) return false;
    if (in.Peek(':')) {
        in.Skip();
        if (!in.Digits(2, m)) return false;
    } else {
        // A miss is allowed and leaves m at 0, so "+05" reads as 300 minutes and "+0530" as 330. A
        // single stray digit stays unread, and the end check in ParseExact refuses it when K comes
        // last.
        in.Digits(2, m);
    }
    // The limit applies to the total, so 14:00 (840 minutes) passes and 14:01 does not.
    if (m > 59 || h * 60 + m > 14 * 60) return false;
    offset = minutes{negative ? -(h * 60 + m) : h * 60 + m};
    return true;
}

}  // namespace

std::string DateTimePattern::Format(const DateTime& value, std::string_view pattern) {
    const year_month_day ymd = value.date();
    const hh_mm_ss<Ticks> tod = value.timeOfDay();
    std::string out;
    for (const Token& token : Tokenize(pattern)) {
        switch (token.field) {
            case 0: out += token.literal; break;
            case 'y': out += Digits(static_cast<int>(ymd.year()), 4); break;
            case 'M': out += Digits(static_cast<unsigned>(ymd.month()), 2); break;
            case 'd': out += Digits(static_cast<unsigned>(ymd.day()), 2); break;
            case 'H': out += Digits(tod.hours().count(), 2); break;
            case 'm': out += Digits(tod.minutes().count(), 2); break;
            case 's': out += Digits(tod.seconds().count(), 2); break;
            case 'f': {
                int64_t fraction = tod.subseconds().count();
                // The fraction counts ticks in seven digits; each pass drops the last one, so
                // 1234567 with fff becomes 123.
                for (int k = token.count; k < 7; ++k)
                    fraction /= 10;
                out += Digits(fraction, token.count);
                break;
            }
            case 'K':
                if (value.kind() == DateTimeKind::Utc) out += "Z";
                if (value.kind() == DateTimeKind::Local) out += FormatOffset(value.offset());
                break;
        }
    }
    return out;
}

std::optional<ParsedDateTime> DateTimePattern::ParseExact(std::string_view text,
                                                          std::string_view pattern) {
    int year_value = 0, month_value = 0, day_value = 0, hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;
    bool have_date = false;
    std::optional<minutes> offset;
    Reader in(text);
    for (const Token& token : Tokenize(pattern)) {
        bool ok = true;
        switch (token.field) {
            case 0: ok = in.Literal(token.literal); break;
            case 'y':
                ok = in.Digits(4, year_value);
                have_date = true;
                break;
            case 'M': ok = in.Digits(2, month_value); break;
            case 'd': ok = in.Digits(2, day_value); break;
            case 'H': ok = in.Digits(2, hour); break;
            case 'm': ok = in.Digits(2, minute); break;
            case 's': ok = in.Digits(2, second); break;
            case 'f': {
                int digits = 0;
                ok = in.Digits(token.count, digits);
                fraction = digits;
                // Pads on the right up to seven digits: "25" read by ff becomes 2500000 ticks, a
                // quarter of a second.
                for (int k = token.count; k < 7; ++k)
                    fraction *= 10;
                break;
            }
            case 'K': ok = ReadZone(in, offset); break;
        }
        if (!ok) return std::nullopt;
    }
    // Without the end check, a pattern ending in one f would accept ".123" after reading just the
    // 1. have_date is set by the y field alone, so a pattern without a year never yields a result.
    if (!in.atEnd() || !have_date) return std::nullopt;
    try {
        const DateTime value =
            DateTime::FromFields(year_value, month_value, day_value, hour, minute, second,
                                 DateTimeKind::Unspecified, Ticks{fraction});
        return ParsedDateTime{value.reading(), offset};
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities::Time
