/*
 * Builds the two suffix tables, finds the suffix for an amount and writes the amount with it. Each
 * Find turns the decimal exponent into a table index, so the order of the entries must match that
 * arithmetic. SetUnit stores the chosen Find in the current GameServices, where unitFinder reads
 * it back.
 */
#include "foundation/SecuredDouble.h"

#include <cmath>

#include "foundation/GameServices.h"
#include "foundation/PlayerOptions.h"

namespace {
using Unit = SecuredDoubleUnits::Unit;

std::vector<Unit> FirstUnits() {
    return {{0, ""}, {3, "K"}, {6, "M"}, {9, "B"}, {12, "T"}};
}

std::vector<Unit> MakeUnit0() {
    std::vector<Unit> units = FirstUnits();
    // Two letters, the second never before the first: aa..az, bb..bz, cc..
    for (char first = 'a'; first <= 'z' && units.size() < 120; ++first) {
        for (char second = first; second <= 'z' && units.size() < 120; ++second) {
            // The size before the push is the new index, so entry i has exponent 3 * i: "aa" is
            // entry 5, for 10^15.
            units.push_back({static_cast<int32_t>(3 * units.size()), std::string{first, second}});
        }
    }
    return units;
}

std::vector<Unit> MakeUnit1() {
    std::vector<Unit> units = FirstUnits();
    for (int32_t j = 0; j <= 298; ++j) {
        // Appended rather than "e" + ..., which g++ 12 misreads as an overlapping copy.
        std::string name(1, 'e');
        name.append(std::to_string(15 + j));
        // From here on the index is the exponent minus 10, which Unit1::Find relies on.
        units.push_back({15 + j, std::move(name)});
    }
    return units;
}
} // namespace

const std::vector<Unit> SecuredDoubleUnits::Unit0::units = MakeUnit0();
const Unit SecuredDoubleUnits::Unit0::Infinity{0, "(VeryBIG)"};
const Unit SecuredDoubleUnits::Unit0::Zero{0, ""};
const std::vector<Unit> SecuredDoubleUnits::Unit1::units = MakeUnit1();
const Unit SecuredDoubleUnits::Unit1::Infinity{0, "(VeryBIG)"};
const Unit SecuredDoubleUnits::Unit1::Zero{0, ""};

namespace {
struct UnitTable {
    SecuredDoubleUnits::UnitFinder find = &SecuredDoubleUnits::Unit0::Find;
};
} // namespace

SecuredDoubleUnits::UnitFinder SecuredDoubleUnits::unitFinder() {
    return GameServices::Current().Get<UnitTable>().find;
}

Unit SecuredDoubleUnits::Unit0::Find(double value) {
    // floor(log10) of 0 is -inf and of NaN is NaN; the saturating conversion
    // sends them to Zero and to the first unit.
    const int64_t e = secured_detail::SaturatingToInt64(std::floor(std::log10(std::fabs(value))));
    // Division truncates toward zero, so 0.05 (e = -2) still gets the first unit, while 0.001 (e =
    // -3) gives Zero. 12345 has e = 4, hence q = 1, "K".
    const int64_t q = e / 3;
    if (q * 3 < 0) return Zero;
    if (q >= static_cast<int64_t>(units.size())) return Infinity;
    return units[static_cast<size_t>(q)];
}

Unit SecuredDoubleUnits::Unit1::Find(double value) {
    const double l = std::floor(std::log10(std::fabs(value)));
    // Below 15 the exponent drops to a multiple of 3: 7 becomes 6, entry 2, "M". From 15 on each
    // power has its own entry: 17 is entry 7, "e17".
    const int64_t e = l >= 15 ? secured_detail::SaturatingToInt64(l)
                              : secured_detail::SaturatingToInt64(std::trunc(l / 3) * 3);
    if (e < 0) return Zero;
    if (e <= 14) return units[static_cast<size_t>(e / 3)];
    if (e >= static_cast<int64_t>(units.size()) + 5) return Infinity;
    return units[static_cast<size_t>(e - 10)];
}

void SecuredDoubleUnits::SetUnit(int u) {
    GameServices::Current().Get<UnitTable>().find = u == 0 ? &Unit0::Find : &Unit1::Find;
}

namespace secured_detail {

double RoundHalfToEven(double v) {
    double r = std::round(v); // halves away from zero
    // Halving first picks the even neighbour: 2.5 gives round(1.25) * 2 = 2, and 3.5 gives
    // round(1.75) * 2 = 4.
    if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
    return r;
}

std::string UnitText(double v, const AmountUnit& unit, std::string_view format,
                     const NumberFormatInfo& info) {
    // Checked first, so an infinite amount never shows the Infinity unit's name.
    if (!std::isfinite(v)) return "Infinity or NaN";
    return number_format::Format(v / std::pow(10.0, unit.exponent), format, info) + unit.name;
}

std::string PlayerAmountText(double value) {
    return PlayerOptions::Amount(value);
}

} // namespace secured_detail
