#pragma once
#include <string>

namespace engine {

// Who the running program is: the application identifier (the store's package
// name). The running Application's setting wins; without one, the value here.
class AppInfo {
  public:
    static constexpr const char* kDefaultIdentifier = "com.halvane.presidium";
    static std::string identifier();
    // Sets the identifier of the running Application (and the fallback).
    static void SetIdentifier(std::string id);
    static const std::string& productName();
};

} // namespace engine
