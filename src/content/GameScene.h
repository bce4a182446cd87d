#pragma once
#include "platform/core/Scene.h"

// Builds the game scene: managers, camera, board, canvas and the scene-wide services.
void BuildGameScene(engine::Scene& scene);
