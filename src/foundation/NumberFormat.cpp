/*
 * Turns numbers into label text by working on decimal digits. Format picks the route: the plain
 * shortest text, a fixed number of decimals, or a custom pattern, and the last two both reach
 * FormatPattern as a Pattern. There the magnitude becomes at most 15 significant digits, is
 * rounded in decimal, split into integer and fraction text, and joined with prefix, sign,
 * separators and suffix. The only shared state is the constant invariant conventions, so calls
 * need no particular order.
 */
#include "foundation/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Chars.h"

const NumberFormatInfo& NumberFormatInfo::Invariant() {
    // Built on first use, so code that runs during static initialisation elsewhere can already
    // call this.
    static const NumberFormatInfo info;
    return info;
}

const NumberFormatInfo& NumberFormatInfo::Current() {
    return Invariant();
}

namespace number_format {
namespace {

// What a format asks for: the literal text around the number, the fewest integer digits, and the
// fewest and most decimals. "0.0#" gives minInt 1, minFrac 1 and maxFrac 2.
struct Pattern {
    std::string prefix;
    std::string suffix;
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
    bool grouping = false;
};

Pattern ParseCustom(std::string_view f) {
    const auto isPlaceholder = [](char c) { return c == '0' || c == '#'; };
    size_t first = std::string_view::npos, last = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        // A '.' counts once a placeholder has been seen and may end the number, so "0." leaves no
        // stray point in the suffix.
        if (isPlaceholder(f[i]) || (f[i] == '.' && first != std::string_view::npos)) {
            if (first == std::string_view::npos) first = i;
            last = i;
        }
    }
    // A leading '.' before any placeholder (".00") also belongs to the number.
    const size_t dotAtStart = f.find('.');
    if (dotAtStart != std::string_view::npos && (first == std::string_view::npos || dotAtStart < first)) {
        bool hasDigitAfter = false;
        for (size_t i = dotAtStart; i < f.size(); ++i)
            hasDigitAfter |= isPlaceholder(f[i]);
        if (hasDigitAfter) first = dotAtStart;
    }
    if (first == std::string_view::npos) throw std::invalid_argument("number pattern without digits");

    Pattern p;
    p.prefix = std::string(f.substr(0, first));
    p.suffix = std::string(f.substr(last + 1));
    const std::string_view body = f.substr(first, last + 1 - first);
    const size_t dot = body.find('.');
    const std::string_view intPart = body.substr(0, dot);
    for (char c : intPart) {
        if (c == '0') ++p.minInt;
        if (c == ',') p.grouping = true;
    }
    if (dot != std::string_view::npos) {
        const std::string_view frac = body.substr(dot + 1);
        int pos = 0;
        for (char c : frac) {
            if (!isPlaceholder(c)) continue;
            ++pos;
            // Every place up to the last '0' is forced: "0.#0" has minFrac 2 although its first
            // place is '#'.
            if (c == '0') p.minFrac = pos;
        }
        p.maxFrac = pos;
    }
    return p;
}

// The value's first 15 significant decimal digits and the position of the
// decimal point: value = 0.d0d1d2... * 10^point.
struct Digits {
    std::vector<char> d;
    int point = 0;
};

// 1234.5 prints as "1.23450000000000e+03", which leaves the digits 12345 and point 4. Zero yields
// no digits at all, and later steps rely on that to recognise it.
Digits SignificantDigits(double magnitude) {
    Digits out;
    if (magnitude == 0.0) return out;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", magnitude);
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') out.d.push_back(*p);
    const int exp10 = std::atoi(p + 1);
    out.point = exp10 + 1;
    while (!out.d.empty() && out.d.back() == '0')
        out.d.pop_back();
    return out;
}

// Rounds half away from zero so that no digit is left below 10^-decimals.
void RoundTo(Digits& x, int decimals) {
    // How many leading digits survive. 1.005 has the digits 1005 and point 1, so two decimals keep
    // 3, and the dropped '5' raises 100 to 101, shown as 1.01.
    const int keep = x.point + decimals;
    if (static_cast<int>(x.d.size()) <= keep) return;
    // The value is below a tenth of the last shown place: 0.004 at one decimal has keep -1 and
    // becomes zero. A keep of 0 must go on, because 0.05 at one decimal still rounds up to 0.1.
    if (keep < 0) {
        x.d.clear();
        return;
    }
    const bool up = x.d[static_cast<size_t>(keep)] >= '5';
    x.d.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (x.d[static_cast<size_t>(i)] == '9') {
                x.d[static_cast<size_t>(i)] = '0';
            } else {
                ++x.d[static_cast<size_t>(i)];
                break;
            }
        }
        // The carry ran past the first digit: 9.99 at one decimal turns 99 into 00, then 100 with
        // point 2, which is 10.
        if (i < 0) {
            x.d.insert(x.d.begin(), '1');
            ++x.point;
        }
    }
    while (!x.d.empty() && x.d.back() == '0')
        x.d.pop_back();
}

std::string Group(const std::string& digits, const std::string& sep) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // Breaks where a multiple of three digits is left, so "1234567" is split before indexes 1
        // and 4.
        if (i > 0 && (n - i) % 3 == 0) out += sep;
        out += digits[i];
    }
    return out;
}

std::string FormatPattern(double value, const Pattern& p, const NumberFormatInfo& info) {
    Digits x = SignificantDigits(std::fabs(value));
    RoundTo(x, p.maxFrac);
    const int n = static_cast<int>(x.d.size());
    // Places outside the stored digits read as '0'. This restores the stripped zeros of 1200 and
    // supplies the zero after the point in 0.05, whose point is -1.
    const auto digitAt = [&](int i) { return (i >= 0 && i < n) ? x.d[static_cast<size_t>(i)] : '0'; };

    std::string intDigits;
    for (int i = 0; i < x.point; ++i)
        intDigits += digitAt(i);
    if (static_cast<int>(intDigits.size()) < p.minInt)
        intDigits.insert(0, static_cast<size_t>(p.minInt) - intDigits.size(), '0');

    std::string frac;
    for (int i = 0; i < p.maxFrac; ++i)
        frac += digitAt(x.point + i);
    // Optional places lose their trailing zeros down to minFrac: 1.5 with "0.0#" goes from "50" to
    // "5".
    while (static_cast<int>(frac.size()) > p.minFrac && frac.back() == '0')
        frac.pop_back();

    // The prefix comes before the sign, so "$0" writes -5 as "$-5".
    std::string out = p.prefix;
    // A value that rounds to zero shows no sign.
    if (value < 0 && !x.d.empty()) out += info.negativeSign;
    out += p.grouping ? Group(intDigits, info.groupSeparator) : intDigits;
    if (!frac.empty()) out += info.decimalSeparator + frac;
    out += p.suffix;
    return out;
}

std::string NonFinite(double value, const NumberFormatInfo& info) {
    // Tested first because NaN compares false with 0 and would otherwise come out as negative
    // infinity.
    if (std::isnan(value)) return info.nan;
    return value > 0 ? info.positiveInfinity : info.negativeInfinity;
}

template <class F> std::string PlainImpl(F value, const NumberFormatInfo& info) {
    if (!std::isfinite(value)) return NonFinite(static_cast<double>(value), info);
    std::string s = engine::ShortestChars(value);
    if (s == "-0") s = "0";
    std::string out;
    for (char c : s) {
        // Works character by character, so the minus of an exponent is replaced as well as the
        // leading sign.
        if (c == '.')
            out += info.decimalSeparator;
        else if (c == '-')
            out += info.negativeSign;
        else
            out += c;
    }
    return out;
}

} // namespace

std::string Plain(double value, const NumberFormatInfo& info) {
    return PlainImpl(value, info);
}
std::string Plain(float value, const NumberFormatInfo& info) {
    return PlainImpl(value, info);
}

std::string Format(double value, std::string_view format, const NumberFormatInfo& info) {
    if (format.empty() || format == "G" || format == "g" || format == "R" || format == "r")
        return Plain(value, info);
    if (!std::isfinite(value)) return NonFinite(value, info);
    // Only one or two characters after the letter can be a decimal count; the empty format was
    // handled above, so format[0] exists. A bare "F" or "N" means two decimals, and anything
    // non-numeric falls through to the custom pattern.
    if (format.size() <= 3 &&
        (format[0] == 'F' || format[0] == 'f' || format[0] == 'N' || format[0] == 'n')) {
        int decimals = 2;
        bool numeric = true;
        if (format.size() > 1) {
            decimals = 0;
            for (char c : format.substr(1)) {
                if (c < '0' || c > '9') numeric = false;
                decimals = decimals * 10 + (c - '0');
            }
        }
        if (numeric) {
            Pattern p;
            p.minInt = 1;
            p.minFrac = p.maxFrac = decimals;
            p.grouping = format[0] == 'N' || format[0] == 'n';
            return FormatPattern(value, p, info);
        }
    }
    return FormatPattern(value, ParseCustom(format), info);
}

} // namespace number_format
