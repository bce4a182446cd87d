#include "services/GameFacebook.h"

#include "platform/sdk/SocialSdk.h"

void GameFacebook::ReportActivation() {
    if (engine::SocialSdk::IsInitialized()) {
        engine::SocialSdk::ActivateApp();
    } else {
        // The result of the start is not examined: the activation is reported either way.
        engine::SocialSdk::Init([] { engine::SocialSdk::ActivateApp(); });
    }
}
