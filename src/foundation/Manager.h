#pragma once
#include "foundation/IManager.h"
#include "platform/core/Component.h"

// A scene component that receives GameManager's broadcasts; every operation
// does nothing unless a subclass overrides it. Concrete managers derive through
// engine::Copyable<Derived, Manager>.
class Manager : public engine::Behaviour, public IManager {
  public:
    void Init() override {}
    void StartGame() override {}
    void RePlay() override {}
    void Next() override {}
    void Lose() override {}
    void Win() override {}

  protected:
    Manager() = default;
    Manager(const Manager&) = default;
};
