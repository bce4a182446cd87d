/*
 * Turns compiler type information into readable class names and cuts them down to their last
 * component.
 */
#include "foundation/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it must be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortName(const std::string& fullName) {
    // Template arguments may hold "::" too; only the part before them counts.
    const size_t end = fullName.find('<');
    // Without a '<', end is npos and the whole string is searched. "A::B<C::D>" gives "B<C::D>".
    const size_t sep = fullName.rfind("::", end);
    return sep == std::string::npos ? fullName : fullName.substr(sep + 2);
}
