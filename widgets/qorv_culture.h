#pragma once
// The number-formatting conventions the widget kit writes with: the decimal separator, the
// negative sign and the group separator. Never the process locale: the current culture is the
// invariant one ("." and "-") unless code sets another. It is held per world, so every world
// (every test) starts invariant; without a world the invariant culture is used. Main thread only.
#include <string>

class QorvCulture {
public:
    std::string decimalSeparator = ".";
    std::string negativeSign = "-";
    std::string groupSeparator = ",";

    static QorvCulture Invariant() { return {}; }
    static const QorvCulture& Current();
    // Ignored (with an error line) when there is no current world.
    static void SetCurrent(QorvCulture culture);
};
