#pragma once
#include "ui/TabMonoView.h"

// Tab contents whose scene objects carry everything they show.
class StoreTabView : public engine::Copyable<StoreTabView, TabMonoView> {
  public:
    void Show() override {}
    void Dismiss() override {}
    void OnHide() override {}
};

class CharacterTabView : public engine::Copyable<CharacterTabView, TabMonoView> {
  public:
    void Show() override {}
    void Dismiss() override {}
    void OnHide() override {}
};
