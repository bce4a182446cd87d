/*
 * Writes floating-point numbers as their shortest text and reads doubles back. On the way out, NaN
 * and infinities are answered directly, while finite values go through fmt and then Rewrite, which
 * rebuilds the notation. On the way in, the build picks std::from_chars or the C reader, and both
 * report through the same ParsedDouble. Nothing is kept between calls.
 */
#include "platform/core/Chars.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace engine {
namespace {

// Takes fmt's shortest digits, written either way ("-1.25e+03", "0.001",
// "100000000"), apart into sign, significant digits and decimal exponent, and
// writes whichever notation is shorter, fixed on a tie.
std::string Rewrite(const std::string& text) {
    std::size_t i = 0;
    std::string sign;
    if (text[i] == '-') {
        sign = "-";
        ++i;
    }
    // Without an exponent find gives npos; clamping it to the length lets the digit loop run over
    // the whole text.
    const std::size_t e = std::min(text.find('e'), text.size());
    int exp = e < text.size() ? std::atoi(text.c_str() + e + 1) : 0;
    std::string digits;
    int pointAt = -1;
    for (std::size_t k = i; k < e; ++k) {
        if (text[k] == '.')
            pointAt = static_cast<int>(digits.size());
        else
            digits += text[k];
    }
    if (pointAt < 0) pointAt = static_cast<int>(digits.size());
    // The exponent of the first digit, then the digits without padding zeros.
    std::size_t lead = 0;
    while (lead + 1 < digits.size() && digits[lead] == '0')
        ++lead;
    // For "0.001" the digits are 0001, the point stands after 1 and lead is 3, so exp is 0 + 1 - 1
    // - 3 = -3.
    exp += pointAt - 1 - static_cast<int>(lead);
    digits.erase(0, lead);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // Zero has no significant digit to place: "0.0" would otherwise arrive here with exponent -1.
    if (digits == "0") exp = 0;

    const int n = static_cast<int>(digits.size());
    std::string fixed;
    // With exp 2, digits "1235" are split into "123.5" and a lone "1" is padded to "100".
    if (exp >= 0)
        fixed = n <= exp + 1 ? digits + std::string(static_cast<std::size_t>(exp + 1 - n), '0')
                             : digits.substr(0, static_cast<std::size_t>(exp + 1)) + "." +
                                   digits.substr(static_cast<std::size_t>(exp + 1));
    else
        fixed = "0." + std::string(static_cast<std::size_t>(-exp - 1), '0') + digits;
    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    scientific += fmt::format("e{}{:02}", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    // The strict comparison keeps fixed on a tie: 10000 and 1e+04 both take five characters, while
    // 100000 loses to 1e+05.
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

template <class F> std::string Shortest(F value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    return Rewrite(fmt::format("{}", value));
}

} // namespace

std::string ShortestChars(double value) {
    return Shortest(value);
}

std::string ShortestChars(float value) {
    return Shortest(value);
}

ParsedDouble ParseDouble(std::string_view text, double& value) {
    ParsedDouble out;
#if defined(__cpp_lib_to_chars)
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    out.ec = r.ec;
    out.used = r.ec == std::errc::invalid_argument ? 0 : static_cast<std::size_t>(r.ptr - text.data());
#else
    // The C library's reader on a terminated copy, held to from_chars' grammar:
    // no leading blanks, plus sign or hexadecimal prefix.
    if (text.empty() || text[0] == ' ' || text[0] == '\t' || text[0] == '\n' || text[0] == '+') return out;
    const std::size_t digit = text[0] == '-' ? 1 : 0;
    // strtod would read "0x1F" as hexadecimal; from_chars takes the "0" and stops at the x, so one
    // character is used, or two after a minus sign.
    if (text.size() > digit + 1 && text[digit] == '0' && (text[digit + 1] == 'x' || text[digit + 1] == 'X')) {
        value = text[0] == '-' ? -0.0 : 0.0;
        out.used = digit + 1;
        out.ec = std::errc();
        return out;
    }
    const std::string copy(text);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success.
    errno = 0;
    const double v = std::strtod(copy.c_str(), &end);
    out.used = static_cast<std::size_t>(end - copy.c_str());
    if (out.used == 0) return out;
    // ERANGE can also come with a subnormal result, which is still a usable number, so only a zero
    // or infinite result is refused.
    if (errno == ERANGE && (v == 0 || std::isinf(v))) {
        out.ec = std::errc::result_out_of_range;
        return out;
    }
    value = v;
    out.ec = std::errc();
#endif
    return out;
}

} // namespace engine
