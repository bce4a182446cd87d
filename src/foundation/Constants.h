#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <glm/vec3.hpp>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"

// Game constants and the world positions of the screen's corners.
class Constants {
  public:
    Constants() = delete;

    static inline const int32_t CoinFree = 50;
    static constexpr float TimeShowPopup = 0.3f;

    // The world point of the main camera's bottom-left / top-right viewport corner.
    // Throws std::logic_error when the scene has no camera.
    static glm::vec3 BottomLeft() { return MainCamera().ViewportToWorldPoint(glm::vec3(0, 0, 0)); }
    static glm::vec3 UpRight() { return MainCamera().ViewportToWorldPoint(glm::vec3(1, 1, 0)); }

    // Reports every text constant whose value an earlier one already has.
    // (There are no text constants at present, so it reports nothing.)
    static void ValidateProperties() {
        const std::vector<std::pair<std::string_view, std::string_view>> textFields;
        std::vector<std::string_view> seen;
        for (const auto& [name, value] : textFields) {
            for (std::string_view v : seen) {
                if (v == value) {
                    engine::Log::Error(fmt::format("Duplicate value: field {0}, value {1}", name, value));
                    break;
                }
            }
            seen.push_back(value);
        }
    }

  private:
    static engine::Camera& MainCamera() {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) throw std::logic_error("Constants: the scene has no camera");
        return *camera;
    }
};
