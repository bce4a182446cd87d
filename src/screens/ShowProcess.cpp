/*
 * Copies the float carried by one chosen event into an image's fill amount, from Start until the
 * component is destroyed.
 */
#include "screens/ShowProcess.h"

#include <fmt/format.h>

#include "foundation/EventDispatcher.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"

void ShowProcess::Start() {
    EventDispatcher::Instance().AddListener(eventDispatcher, this, &ShowProcess::Handle);
    subscribed = true;
    process = GetComponent<engine::ui::Image>();
}

void ShowProcess::OnDestroy() {
    // Start may not have run before destruction; then there is no listener to remove.
    if (subscribed) EventDispatcher::Instance().RemoveListener(eventDispatcher, this, &ShowProcess::Handle);
}

void ShowProcess::Handle(const std::any& data) {
    if (!process) {
        engine::Log::ErrorOnce(GetInstanceID(),
                               fmt::format("The progress bar on {0} has no Image: its progress "
                                           "is not shown",
                                           gameObject()->name()));
        return;
    }
    // The cast needs the exact type: a payload of 0.5f fills half the bar, while the double 0.5
    // throws.
    process->SetFillAmount(std::any_cast<float>(data));
}
