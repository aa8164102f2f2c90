#pragma once
// Names for the cases of parameterised suites: readable, and the same on every run, so that
// `ctest -R` and --gtest_filter can pick one case. GoogleTest takes letters, digits and '_' only.
//
//     INSTANTIATE_TEST_SUITE_P(Table, SizeTable, ::testing::Values(...),
//                              [](const auto& info) {
//                                  return rwtest::CaseName(info.param.width, "x",
//                                                          info.param.height);
//                              });
//
// CaseName(parts...) writes each part as text (numbers as a stream writes them, bools as "true"
// or "false"), joins the parts with spaces and keeps ASCII letters and digits: a sign '-' (one
// that does not follow a letter or digit) becomes "minus", a run of non-ASCII bytes "nonascii",
// every other run of characters one '_', none at either end; "empty" when nothing is left. Cases
// that come out equal make GoogleTest refuse the suite at start-up.
//
// SpelledName(text) is for cases that differ only in punctuation (paths, names): every
// character other than a letter or digit is spelt as a word ("a/../b" gives
// "a_slash_dot_dot_slash_b"); "empty" for an empty text.
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace rwtest {

namespace case_name_detail {

inline bool IsAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline std::string Sanitize(std::string_view text) {
    std::string name;
    bool gap = false;
    const auto separate = [&] {
        if (!name.empty()) name += '_';
        gap = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool next_alnum = i + 1 < text.size() && IsAsciiAlnum(text[i + 1]);
        if (IsAsciiAlnum(c)) {
            if (gap) separate();
            name += c;
        } else if (c == '-' && next_alnum && (i == 0 || !IsAsciiAlnum(text[i - 1]))) {
            separate();
            name += "minus";
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            while (i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80)
                ++i;
            separate();
            name += "nonascii";
            gap = true;
        } else {
            gap = true;
        }
    }
    return name.empty() ? "empty" : name;
}

template <class Part>
void Write(std::ostringstream& out, const Part& part) {
    if constexpr (std::is_same_v<Part, bool>)
        out << (part ? "true" : "false");
    else if constexpr (std::is_enum_v<Part>)
        out << static_cast<long long>(part);
    else
        out << part;
}

inline const char* Spelling(unsigned char c) {
    switch (c) {
        case '.': return "dot";
        case '/': return "slash";
        case '\\': return "backslash";
        case ':': return "colon";
        case ' ': return "space";
        case '\n': return "newline";
        case '\t': return "tab";
        case '-': return "dash";
        case '_': return "underscore";
        case '<': return "lt";
        case '>': return "gt";
        case '#': return "hash";
        case '(': return "open";
        case ')': return "close";
        case '"': return "quote";
        case '*': return "star";
        case '?': return "question";
        case '%': return "percent";
        case '+': return "plus";
        case ',': return "comma";
        default: return nullptr;
    }
}

}  // namespace case_name_detail

template <class... Parts>
std::string CaseName(const Parts&... parts) {
    std::ostringstream out;
    ((case_name_detail::Write(out, parts), out << ' '), ...);
    return case_name_detail::Sanitize(out.str());
}

inline std::string SpelledName(std::string_view text) {
    if (text.empty()) return "empty";
    std::string name;
    bool word = false;  // the last thing written was a spelt character
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (case_name_detail::IsAsciiAlnum(ch)) {
            if (word) name += '_';
            word = false;
            name += ch;
            continue;
        }
        if (!name.empty()) name += '_';
        const char* spelling = case_name_detail::Spelling(c);
        if (spelling) {
            name += spelling;
        } else {
            static const char kHex[] = "0123456789abcdef";
            name += "x";
            name += kHex[c >> 4];
            name += kHex[c & 15];
        }
        word = true;
    }
    return name;
}

}  // namespace rwtest
