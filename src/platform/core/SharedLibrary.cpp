#include "platform/core/SharedLibrary.h"

#include <stdexcept>
#include <utility>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

// Everything is linked in: there is nothing to open, and LATE_BIND takes the linked functions.
SharedLibrary::SharedLibrary(std::string name) : name_(std::move(name)) {}

void* SharedLibrary::Find(const char* symbol) const {
    throw std::runtime_error(std::string("the library ") + name_ + " has no function " + symbol);
}

#else

SharedLibrary::SharedLibrary(std::string name) : name_(std::move(name)) {
    // Local: its symbols do not take the place of the program's own.
    handle_ = ::dlopen(name_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        throw std::runtime_error("cannot load the library " + name_ + ": " + (why ? why : "unknown reason"));
    }
}

void* SharedLibrary::Find(const char* symbol) const {
    ::dlerror();
    void* address = ::dlsym(handle_, symbol);
    if (!address) {
        const char* why = ::dlerror();
        throw std::runtime_error(std::string("the library ") + name_ + " has no function " + symbol +
                                 (why ? std::string(" (") + why + ")" : std::string()));
    }
    return address;
}

#endif

} // namespace engine
