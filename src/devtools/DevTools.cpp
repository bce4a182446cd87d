/*
 * Builds one object that carries the screenshot, frame-time and key-handling components, and turns
 * key presses into calls on them. Install wires the references that Update later follows, skipping
 * a component that is gone, while OpenSample works through the popup stack and needs no installed
 * object.
 */
#include "devtools/DevTools.h"

#include "devtools/DevTablePopup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "ui/StackUI.h"

DevTools* DevTools::Install(engine::Scene& /*scene*/, const std::filesystem::path& screenshotsDir,
                            Screenshoter::Resizer resize) {
    engine::GameObject* go = engine::GameObject::Create("DevTools");
    auto* shooter = go->AddComponent<Screenshoter>();
    shooter->path = screenshotsDir.string();
    shooter->resizeScreen = std::move(resize);
    auto* fps = go->AddComponent<FPSDisplay>();
    // Disables the component, not the object: DevTools sits on the same object and must keep
    // getting Update to see the key that turns the display on.
    fps->SetEnabled(false);
    auto* tools = go->AddComponent<DevTools>();
    tools->screenshoter = shooter;
    tools->fpsDisplay = fps;
    return tools;
}

std::filesystem::path DevTools::ScreenshotsDir(const std::string& asked,
                                               const std::filesystem::path& dataDir) {
    return asked.empty() ? dataDir / "screenshots" : std::filesystem::path(asked);
}

void DevTools::OpenSample() {
    StackUI* stack = StackUI::Instance();
    if (!stack) {
        engine::Log::Warning("No popup stack to open the table sample on");
        return;
    }
    // Pressing the key again while the sample is the current popup adds no second copy.
    if (dynamic_cast<DevTablePopup*>(stack->Current())) return;
    stack->Show<DevTablePopup>({}, false, true);
}

void DevTools::Update() {
    if (engine::Input::GetKeyDown(ShotKey))
        if (Screenshoter* s = screenshoter.get()) s->Shot();
    if (engine::Input::GetKeyDown(FrameTimeKey))
        if (FPSDisplay* f = fpsDisplay.get()) f->SetEnabled(!f->enabled());
    if (engine::Input::GetKeyDown(SampleKey)) OpenSample();
}
