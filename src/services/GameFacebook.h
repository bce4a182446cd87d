#pragma once
#include "platform/core/Component.h"

// Tells the social SDK of every start and resume of the app, starting the SDK first when needed.
class GameFacebook : public engine::Copyable<GameFacebook> {
  public:
    void Awake() override { ReportActivation(); }
    void OnApplicationPause(bool paused) override {
        if (!paused) ReportActivation();
    }

  private:
    // Only the SDK's initialised flag is looked at: a resume while it is still
    // starting asks it to start again, and each answer reports an activation.
    static void ReportActivation();
};
