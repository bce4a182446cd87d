#pragma once
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// What std::to_chars(first, last, value) writes for a float or a double: the
// shortest digits that read back as the same value, in fixed notation unless
// scientific notation is shorter ("1e+20", "0.001", "123.5", "-0"). Built on
// fmt's shortest digits, so it needs no floating-point support in <charconv>.
std::string ShortestChars(double value);
std::string ShortestChars(float value);

// std::from_chars(text, value) for a double in the general format: the number
// read, how many characters it took (0 when none) and errc() or
// result_out_of_range (the value is then left alone), or invalid_argument.
struct ParsedDouble {
    std::size_t used = 0;
    std::errc ec = std::errc::invalid_argument;
};
ParsedDouble ParseDouble(std::string_view text, double& value);

} // namespace engine
