#include <cmath>

#include "gui/meter.h"

namespace qel::Meter {

namespace {

constexpr double kLog2 = 0.3010299956639812;
constexpr double kLog5 = 0.6989700043360189;

}  // namespace

TTickSpacing CalcTickSpacing(int32_t N, double Min, double Max) {
    const TTickSpacing single{Min, 0, 1};
    const double wanted = std::fabs(Min - Max) / N;
    if (!std::isfinite(Min) || !std::isfinite(wanted) || !(wanted > 0)) return single;
    const double dir = Min < Max ? 1 : -1;
    double x = std::log10(wanted);
    double fr = x - std::trunc(x);
    if (std::fabs(fr) < 1e-10 || std::fabs(fr) > 0.9999999999) {
        fr = 0;
        x = static_cast<double>(Round(x));
    }
    if (x < 0 && fr != 0) x -= 1;
    if (fr < 0) fr += 1;
    TTickSpacing t{0, 0, 5};
    if (fr < kLog2 + 1e-10) {
        x = std::trunc(x);
    } else if (fr < kLog5 + 1e-10) {
        x = std::trunc(x) + kLog2;
        t.NSub = 4;
    } else {
        x = std::trunc(x) + kLog5;
    }
    t.Step = dir * std::exp(x * 2.302585092994046);
    if (!std::isfinite(t.Step) || t.Step == 0) return single;
    t.First = (std::trunc(Min / t.Step) - 1) * t.Step;
    for (int i = 0; i < kMaxTickLoop && dir * (Min - t.First) > 0.001 * std::fabs(t.Step); ++i)
        t.First += t.Step;
    return t;
}

std::string ScaleLabelText(double v, int32_t decimals) {
    std::string text = Str(v, 0, decimals);
    // A tick a rounding error below zero would otherwise read "-0.0".
    if (!text.empty() && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);
    return text;
}

}  // namespace qel::Meter
