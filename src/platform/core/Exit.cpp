/*
 * Ends the process without the usual teardown, after flushing the C streams and, in leak-checking
 * builds, looking for leaks.
 */
#include "platform/core/Exit.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define PRESIDIUM_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(PRESIDIUM_LEAK_CHECK)
#define PRESIDIUM_LEAK_CHECK 1
#endif
#ifdef PRESIDIUM_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

void ExitNow(int status) {
    // _exit does not flush stdio buffers, so pending output would be lost; null means all open
    // output streams.
    std::fflush(nullptr);
#ifdef PRESIDIUM_LEAK_CHECK
    // Does nothing unless leak detection is on.
    __lsan_do_leak_check();
#endif
#ifdef __EMSCRIPTEN__
    std::exit(status);
#else
    ::_exit(status);
#endif
}

} // namespace engine
