#pragma once
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "foundation/GameServices.h"
#include "board/BoardLayers.h"
#include "foundation/Manager.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transient.h"
#include "platform/physics/Physics.h"

namespace engine {
class Camera;
class GameObject;
} // namespace engine
class GameData;
class IArray;
class Square;
class SquareView;
class SubGame;

// Turns touches into board moves: a piece picked up follows the finger while
// equal pieces light up; on release it moves to a free cell, swaps with a
// piece of another level, or merges with a piece of its own level after the
// merge animation. Touches are ignored while the game is not being played and
// while a board command (the merge animation) is processing.
class PlayerController : public engine::Copyable<PlayerController, Manager> {
  public:
    PlayerController() = default;
    // A copy shares the editor fields, not the drag in progress.
    PlayerController(const PlayerController&) = default;

    // The cached instance, else the first one in the scene.
    static PlayerController* Instance();

    engine::LayerMask groundLayer = engine::LayerMask::Of({BoardLayers::Ground});
    engine::LayerMask characterLayer = engine::LayerMask::Of({BoardLayers::Character});

    ::SubGame* SubGame() const;
    std::shared_ptr<::GameData> GameData() const;
    std::shared_ptr<IArray> Board() const;

    // The dragged copy of the piece, or null.
    engine::GameObject* Model() const;
    // The picked view, or null.
    SquareView* Picked() const;
    const std::vector<engine::Ref<SquareView>>& EqualSquares() const { return equalSquares; }

  protected:
    void Awake() override;

  private:
    engine::Routine OnUpdate();
    engine::Camera* Camera();
    std::optional<engine::RaycastHit> CastPointer(engine::LayerMask mask);
    SquareView* ViewUnderPointer();
    std::shared_ptr<Square> CurrentSquare() const;

    void Handle(SquareView* view);
    void Merge();
    engine::Routine NewPet(std::shared_ptr<Square> su, std::shared_ptr<::GameData> record);
    void Reset();
    void ActiveEffectSquares(SquareView* view);
    void DisableEffectSquares();

    static engine::Ref<PlayerController>& instance() { return GameServices::Current().InstanceOf<PlayerController>(); }

    // The drag under way and what it found.
    engine::Transient<engine::Ref<engine::GameObject>> model;
    engine::Transient<engine::Ref<SquareView>> squareView;
    engine::Transient<engine::Ref<engine::Camera>> camera;
    engine::Transient<std::vector<engine::Ref<SquareView>>> equalSquares;
    engine::Transient<engine::Ref<SquareView>> cache;
};
