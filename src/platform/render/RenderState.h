#pragma once
// The render module's part of a Runtime (engine sources only).
#include <cstdint>
#include <vector>

#include "platform/render/EventPump.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Text.h"

namespace engine {

class Camera;
class RenderPass;
class Renderer;

struct RenderState {
    EventPump pump;
    // The fonts before the strings drawn with them.
    FontLibrary fonts;
    TextCache text;

    // What is enabled, in the order it was enabled; the counters give each its place.
    std::vector<Camera*> cameras;
    uint64_t nextCameraOrder = 1;
    std::vector<Renderer*> renderers;
    uint64_t nextRendererOrder = 1;

    std::vector<ParticleSystem*> particleSystems;
    ParticleSystem::CollisionQuery particleQuery;
    struct HitEntry {
        uint64_t id;
        ParticleSystem::HitListener fn;
    };
    std::vector<HitEntry> particleHitListeners;
    uint64_t nextParticleListener = 1;
    uint32_t nextParticleSeed = 0x9E3779B9u;

    struct CaptureRequest {
        std::string path;
        ScreenCapture::Done done;
    };
    std::vector<CaptureRequest> captures;

    RenderPass* pass = nullptr;
};

} // namespace engine
