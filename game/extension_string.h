#pragma once
// Short number texts for the stock counters.
//
// FormatNumber(n): n <= 999 (negatives included) is printed plainly. Larger numbers are scaled to
// thousands (K), millions (M) or billions (B) after a small downward offset, so a value never
// rounds up into the next unit's text ("999K", not "1000K"):
//   1000..9999: n-5 in K, 1 decimal      10000..99999: n-50 in K, 1 decimal
//   100000..999999: n-500 in K           1000000..9999999: n-5000 in M, 1 decimal
//   10000000..99999999: n-50000 in M, 1 decimal   100000000..999999999: n-500000 in M
//   1000000000 and above: n-5000000 in B, 2 decimals
// Rounding is half away from zero on the exact value; trailing zero decimals and a bare
// separator are dropped (1000 -> "1K", 1234 -> "1.2K", 2147483647 -> "2.14B"). The decimal
// separator is the current C locale's.
#include <string>

namespace Qorv_Rillwright::Scripts::Core::Extension {

class ExtensionString {
public:
    ExtensionString() = delete;
    static std::string FormatNumber(int n);
};

}  // namespace Qorv_Rillwright::Scripts::Core::Extension
