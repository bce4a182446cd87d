/*
 * Keeps the window's placement as JSON under one key of the player's store and switches fullscreen
 * on F11. Update compares the placement the device reports with a copy in memory of what the store
 * holds, and writes through Store only when the two differ. Stored goes the other way: it reads
 * the entry back, checks each number and gives nothing for an entry it cannot use.
 */
#include "content/DesktopWindow.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "foundation/IPlayerPrefs.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace {
// Far beyond any desktop; a larger number is not a window's.
constexpr int kFarthest = 1 << 20;
} // namespace

std::optional<engine::WindowPlacement> DesktopWindow::Stored(bool log) {
    if (!IPlayerPrefs::IsOpen() || !IPlayerPrefs::HasKey(KEY)) return std::nullopt;
    try {
        const nlohmann::json j = nlohmann::json::parse(IPlayerPrefs::GetString(KEY));
        // Whole numbers only, within reach of a desktop: a float is never converted.
        auto number = [&](const char* key, int lowest) {
            const nlohmann::json& v = j.at(key);
            if (!v.is_number_integer())
                throw std::invalid_argument(std::string(key) + " is not a whole number");
            const auto n = v.get<int64_t>();
            // Compared at 64 bits, before the narrowing to int: 1048576 is still taken, 1048577
            // throws instead of wrapping round.
            if (n < lowest || n > kFarthest) throw std::out_of_range(std::string(key) + " is out of range");
            return static_cast<int>(n);
        };
        engine::WindowPlacement p;
        p.x = number("x", -kFarthest);
        p.y = number("y", -kFarthest);
        p.width = number("width", 1);
        p.height = number("height", 1);
        p.fullscreen = j.at("fullscreen").get<bool>();
        // Leaving fullscreen gives this size back, so it must be one to play in.
        if (p.width < kSmallestSide || p.height < kSmallestSide) {
            if (log)
                engine::Log::Info(fmt::format(
                    "The window kept from the last run ({}x{}) is too small; it opens at {}x{}", p.width,
                    p.height, std::max(p.width, kSmallestSide), std::max(p.height, kSmallestSide)));
            p.width = std::max(p.width, kSmallestSide);
            p.height = std::max(p.height, kSmallestSide);
        }
        return p;
    } catch (const std::exception& e) {
        if (log)
            engine::Log::Warning(std::string("The window kept from the last run is unreadable (") + e.what() +
                                 "); it opens as on a first start");
        return std::nullopt;
    }
}

void DesktopWindow::Store(const engine::WindowPlacement& p) {
    nlohmann::ordered_json j;
    j["x"] = p.x;
    j["y"] = p.y;
    j["width"] = p.width;
    j["height"] = p.height;
    j["fullscreen"] = p.fullscreen;
    IPlayerPrefs::SetString(KEY, j.dump());
}

void DesktopWindow::Update() {
    engine::RenderDevice* device = engine::Screen::device();
    if (!device) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::F11)) {
        if (auto now = device->placement()) device->SetFullscreen(!now->fullscreen);
    }
    // Asked again after F11, so that a switch the device has already made is seen in this same
    // call.
    const std::optional<engine::WindowPlacement> now = device->placement();
    if (!now || !IPlayerPrefs::IsOpen()) return;
    // Read once, on the first call that finds the store open, and without a log line. read_ is
    // needed beside stored_, which also stays empty after a read that found no usable entry.
    if (!read_) {
        stored_ = Stored(false);
        read_ = true;
    }
    // An empty stored_ equals no placement, so a first start goes on to write its entry.
    if (stored_ == now) return;
    Store(*now);
    stored_ = now;
}
