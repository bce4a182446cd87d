#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "content/GameOptions.h"
#include "platform/core/Component.h"

// Plays a timed script of input into the running game: at the frame whose game
// time reaches an action's time, the action starts; drags and taps become
// injected touches spread over the following frames, exactly as a finger would.
class ScriptPlayer : public engine::Copyable<ScriptPlayer> {
  public:
    // Where a board cell's centre is on the screen, in pixels from the bottom-left
    // corner; none when the board is not built.
    std::function<std::optional<glm::vec2>(int cell)> cellScreenPoint;
    // Runs a developer hook by name.
    std::function<void(const std::string& hook)> devHook;

    void SetScript(std::vector<ScriptAction> actions);
    bool finished() const { return next_ >= actions_.size(); }
    const std::vector<std::string>& warnings() const { return warnings_; }

    // The screen centre of the topmost active UI element named `name`, if any.
    static std::optional<glm::vec2> FindUiPoint(const std::string& name);
    // The topmost active UI element named `name`, or null.
    static engine::GameObject* FindUiObject(const std::string& name);

    void Update() override;

  private:
    void Run(const ScriptAction& a);
    void Warn(const ScriptAction& a, const std::string& what);

    std::vector<ScriptAction> actions_;
    size_t next_ = 0;
    std::vector<std::string> warnings_;
};
