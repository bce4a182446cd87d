#pragma once
// Text of numbers for labels: the custom digit patterns ("0.##", "0.", "#,##0.00" ...)
// and the plain shortest form. The decimal separator is fixed to "." unless a
// caller passes another NumberFormatInfo.
#include <string>
#include <string_view>

struct NumberFormatInfo {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string negativeSign = "-";
    std::string positiveInfinity = "Infinity";
    std::string negativeInfinity = "-Infinity";
    std::string nan = "NaN";

    // The formatting conventions in force. The desktop build has no device
    // culture to follow, so this is the invariant one.
    static const NumberFormatInfo& Current();
    static const NumberFormatInfo& Invariant();
};

namespace number_format {

// Formats `value` with `format`:
//  - "" , "G" or "R": the shortest text that reads back as the same value;
//  - "F<n>" / "N<n>": n decimals, N with group separators;
//  - otherwise a custom pattern of '0' (digit always shown), '#' (digit shown when
//    significant), one '.' and ',' between integer placeholders for grouping;
//    text before the first and after the last placeholder is copied.
// Rounding to the last shown digit is half away from zero, applied to the
// value's 15 significant decimal digits (so 1.005 shows as 1.01 with "0.##").
// Throws std::invalid_argument for a pattern without any digit placeholder.
std::string Format(double value, std::string_view format, const NumberFormatInfo& info);

// Shortest round-trip text of a double / float ("0.1", "1e+16", "Infinity").
std::string Plain(double value, const NumberFormatInfo& info);
std::string Plain(float value, const NumberFormatInfo& info);

} // namespace number_format
