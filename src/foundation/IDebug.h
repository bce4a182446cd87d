#pragma once
#include <string>

#include "foundation/GameServices.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"

// An on-screen log: appends lines to a UI text on its own object.
class IDebug : public engine::Copyable<IDebug> {
  public:
    // Whether the text is displayed (editor data).
    bool showLog = false;

    // The registered logger, else the first in the scene, else the run's
    // detached one without a text element, whose Log does nothing.
    static IDebug* Instance();

    // Appends `text` and a line break to the text element.
    void Log(const std::string& text) {
        if (engine::ui::Text* t = log.get()) t->SetText(t->text() + text + "\n");
    }

    void Awake() override { Attach(); }
    void OnEnable() override { Attach(); }

  private:
    void Attach() {
        instance() = this;
        if (!log) log = GetComponent<engine::ui::Text>();
        if (log) log->SetEnabled(showLog);
    }

    engine::Ref<engine::ui::Text> log;
    static engine::Ref<IDebug>& instance() { return GameServices::Current().InstanceOf<IDebug>(); }
};

namespace idebug_detail {
// The logger of a run whose scene has none.
struct Detached {
    IDebug logger;
};
} // namespace idebug_detail

inline IDebug* IDebug::Instance() {
    if (instance()) return instance().get();
    if (IDebug* found = engine::Scene::Active().FindFirstObjectOfType<IDebug>()) {
        instance() = found;
        return found;
    }
    return &GameServices::Current().Get<idebug_detail::Detached>().logger;
}
