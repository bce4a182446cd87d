#include "foundation/AmountFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/SecuredDouble.h"

namespace {

// Three significant digits of |value| (>= 1000) and its power of ten, rounded
// once (half to even on the exact binary value, as printf does), so that
// 999,999 becomes 1.00e6 and never 10.0e5.
struct Mantissa {
    char digits[3];
    int exponent;
};

Mantissa ThreeDigits(double magnitude) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2e", magnitude); // "d.dde+XX"
    return {{buf[0], buf[2], buf[3]}, std::atoi(buf + 5)};
}

std::string PowerForm(double value, bool engineering) {
    const Mantissa m = ThreeDigits(std::fabs(value));
    int exponent = m.exponent;
    int whole = 1; // digits before the point
    if (engineering) {
        const int down = ((exponent % 3) + 3) % 3;
        exponent -= down;
        whole += down;
    }
    std::string out = value < 0 ? "-" : "";
    for (int i = 0; i < 3; ++i) {
        if (i == whole) out += '.';
        out += m.digits[i];
    }
    out += 'e';
    out += std::to_string(exponent);
    return out;
}

} // namespace

std::string FormatAmount(double value, Notation notation) {
    if (!std::isfinite(value)) return "Infinity or NaN";
    if (notation == Notation::Letters || std::fabs(value) < 1000.0) {
        const SecuredDouble amount(value);
        return amount.ToString(SecuredDouble::unitFinder()(value), "0.##");
    }
    return PowerForm(value, notation == Notation::Engineering);
}

const char* NotationName(Notation notation) {
    switch (notation) {
    case Notation::Scientific:
        return "Scientific";
    case Notation::Engineering:
        return "Engineering";
    case Notation::Letters:
        break;
    }
    return "Letters";
}
