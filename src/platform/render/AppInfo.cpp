/*
 * Answers with the running application's identifier unless that is empty, and otherwise with a
 * process-wide fallback.
 */
#include "platform/render/AppInfo.h"

#include "platform/core/Application.h"

namespace engine {
namespace {
std::string& Fallback() {
    static std::string id = AppInfo::kDefaultIdentifier;
    return id;
}
} // namespace

std::string AppInfo::identifier() {
    if (const Application* app = Application::Current(); app && !app->identifier.empty())
        return app->identifier;
    return Fallback();
}

void AppInfo::SetIdentifier(std::string id) {
    // Copied here before the move below empties `id`; the fallback keeps the value for when no
    // application is running.
    if (Application* app = Application::Current()) app->identifier = id;
    Fallback() = std::move(id);
}

const std::string& AppInfo::productName() {
    static const std::string name = "Presidium";
    return name;
}

} // namespace engine
