/*
 * Derives orientation, rotation and the tablet answer from one window size, asked of a replaceable
 * source each time, so the answers follow a resized window.
 */
#include "platform/sdk/DeviceBridge.h"

#include <algorithm>

namespace engine {
namespace {

std::function<std::pair<int, int>()>& Source() {
    static std::function<std::pair<int, int>()> source;
    return source;
}

} // namespace

void DeviceBridge::SetDisplaySizeSource(std::function<std::pair<int, int>()> source) {
    Source() = std::move(source);
}

std::pair<int, int> DeviceBridge::displaySize() {
    // An empty function counts as unset, so passing one brings the default size back.
    if (const auto& s = Source()) return s();
    return {1080, 1920};
}

DeviceBridge::Orientation DeviceBridge::CurrentOrientation() {
    const auto [w, h] = displaySize();
    // A square window counts as portrait.
    return w > h ? Orientation::Landscape : Orientation::Portrait;
}

int DeviceBridge::DisplayRotation() {
    return CurrentOrientation() == Orientation::Landscape ? ROTATION_90 : ROTATION_0;
}

int DeviceBridge::ConfigurationOrientation() {
    return CurrentOrientation() == Orientation::Landscape ? ORIENTATION_LANDSCAPE : ORIENTATION_PORTRAIT;
}

bool DeviceBridge::IsTablet() {
    const auto [w, h] = displaySize();
    return IsTabletSize(w, h);
}

bool DeviceBridge::IsTabletSize(int width, int height) {
    // Without this, a 0 × 0 size would pass the comparison below, as 0 >= 0.
    if (width <= 0 || height <= 0) return false;
    const float shortSide = static_cast<float>(std::min(width, height));
    const float longSide = static_cast<float>(std::max(width, height));
    // 1536 × 2048 is a tablet (1536 >= 1433.6), 1080 × 1920 is not (1080 < 1344).
    return shortSide >= kTabletShortToLongSide * longSide;
}

} // namespace engine
