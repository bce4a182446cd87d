#include "content/GameScene.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

void BuildGameScene(engine::Scene& /*scene*/) {
    auto* camGo = engine::GameObject::Create("Main Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->SetMain(true);
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(9.6f);
    cam->SetBackgroundColor(engine::Color::Hex(0x2B3A67));
}
