// The scrambled integer's "key@masked" text: anything reads without fault, and
// what it reads is written back as text that reads to the same key and mask.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/SecuredInt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SecuredInt read(text);
    const std::string written = read.ToSerializedString();
    const SecuredInt again(written);
    if (again.key != read.key || again.masked != read.masked || again.Value() != read.Value()) std::abort();
    return 0;
}
