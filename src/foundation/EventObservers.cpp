/*
 * Builds the text for diagnostics about events raised without listeners. The observers turn their
 * key and payload into strings, partly through the helpers here, and the log function joins these
 * with the channel name into one line.
 */
#include "foundation/EventObservers.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>

#include "foundation/SecuredDouble.h"
#include "foundation/TypeName.h"
#include "platform/core/Log.h"

namespace Halvane::Common {

namespace event_detail {
void LogNoDispatch(const std::string& channel, const std::string& key, const std::string& payload) {
    // The placeholders are numbered because the channel is printed first but passed last: channel
    // "Int", key "15" and payload "true" give "[EventDispatcherInt] No dispatch to send: (key:15,
    // action:true)".
    engine::Log::Info(fmt::format("[EventDispatcher{2}] No dispatch to send: (key:{0}, action:{1})", key,
                                  payload, channel));
}
} // namespace event_detail

std::string Demangle(const char* mangledName) {
    int status = 0;
    // The demangler allocates its result with malloc, so the owner must release it with free
    // rather than delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangledName, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangledName);
}

std::string DescribePayload(const std::any& p) {
    // Each any_cast below matches only the exact stored type, with no conversions: a uint32_t
    // passes every test and ends up described by its type name.
    if (!p.has_value()) return {};
    if (const auto* v = std::any_cast<bool>(&p)) return *v ? "true" : "false";
    if (const auto* v = std::any_cast<int32_t>(&p)) return std::to_string(*v);
    if (const auto* v = std::any_cast<int64_t>(&p)) return std::to_string(*v);
    if (const auto* v = std::any_cast<float>(&p)) return fmt::format("{}", *v);
    if (const auto* v = std::any_cast<double>(&p)) return fmt::format("{}", *v);
    if (const auto* v = std::any_cast<std::string>(&p)) return *v;
    if (const auto* v = std::any_cast<const char*>(&p)) return *v ? *v : "";
    if (const auto* v = std::any_cast<SecuredDouble>(&p)) return v->ToString();
    return DemangledName(p.type());
}

} // namespace Halvane::Common
