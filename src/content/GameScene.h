#pragma once
#include <filesystem>
#include <functional>
#include <vector>

#include "content/GameOptions.h"
#include "platform/core/Scene.h"

// What the scene is built for; set before the scene loads.
struct GameSceneConfig {
    bool dev = false;
    std::vector<ScriptAction> script;
    // Where the developer screenshot series goes.
    std::filesystem::path screenshotsDir;
};

void SetGameSceneConfig(GameSceneConfig config);

// Registers the run's templates and data assets (once per process, after the content assets).
void RegisterGameContent();

// Builds the game scene: managers, camera, board, canvas and the scene-wide services.
void BuildGameScene(engine::Scene& scene);
