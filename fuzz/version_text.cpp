// Version comparison is a total order: the input holds three version texts separated by NUL
// bytes; exactly one of less, equal and greater holds for each pair, the comparisons agree with
// each other and with the parsed numbers, and less and equal are transitive.
#include <array>
#include <string_view>
#include <tuple>

#include "fuzz/fuzz_support.h"
#include "shell/game_settings/qorv_version_check.h"

namespace {

using Qorv::QorvCore::Scripts::GameSettings::QorvVersionCheck;

void CheckPair(std::string_view a, std::string_view b) {
    const bool less = QorvVersionCheck::LessThan(a, b);
    const bool equal = QorvVersionCheck::Equal(a, b);
    const bool greater = QorvVersionCheck::GreaterThan(a, b);
    RW_FUZZ_CHECK(less + equal + greater == 1);
    RW_FUZZ_CHECK(QorvVersionCheck::LessThanOrEqual(a, b) == (less || equal));
    RW_FUZZ_CHECK(QorvVersionCheck::GreaterThanOrEqual(a, b) == (greater || equal));
    RW_FUZZ_CHECK(QorvVersionCheck::GreaterThan(b, a) == less);
    RW_FUZZ_CHECK(QorvVersionCheck::Equal(b, a) == equal);
    const auto x = QorvVersionCheck::Parse(a);
    const auto y = QorvVersionCheck::Parse(b);
    RW_FUZZ_CHECK(less ==
                  (std::tie(x.major, x.minor, x.patch) < std::tie(y.major, y.minor, y.patch)));
    RW_FUZZ_CHECK(QorvVersionCheck::MajorVersion(a) == x.major);
    RW_FUZZ_CHECK(QorvVersionCheck::MinorVersion(a) == x.minor);
    RW_FUZZ_CHECK(QorvVersionCheck::PatchVersion(a) == x.patch);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view rest = rwfuzz::Bytes(data, size);
    std::array<std::string_view, 3> v;
    for (auto& text : v) {
        const size_t end = rest.find('\0');
        text = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    RW_FUZZ_CHECK(QorvVersionCheck::Equal(v[0], v[0]));
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
            CheckPair(v[i], v[j]);
    using C = QorvVersionCheck;
    for (auto [a, b, c] : {std::tuple{v[0], v[1], v[2]}, std::tuple{v[2], v[1], v[0]},
                           std::tuple{v[1], v[0], v[2]}}) {
        if (C::LessThan(a, b) && C::LessThan(b, c)) RW_FUZZ_CHECK(C::LessThan(a, c));
        if (C::Equal(a, b) && C::Equal(b, c)) RW_FUZZ_CHECK(C::Equal(a, c));
        if (C::LessThanOrEqual(a, b) && C::LessThanOrEqual(b, c))
            RW_FUZZ_CHECK(C::LessThanOrEqual(a, c));
    }
    return 0;
}
