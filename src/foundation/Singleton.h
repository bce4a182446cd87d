#pragma once
#include "foundation/GameServices.h"

// A plain object with one instance per run, made on first use and dropped with
// the run's services (GameServices), after the objects made later than it.
template <class T> class Singleton {
  public:
    static T& Instance() {
        return GameServices::Current().Get<T>([] {
            T* made = new T();
            static_cast<Singleton*>(made)->Initialize();
            return made;
        });
    }
    bool initialized() const { return initialized_; }

  protected:
    Singleton() = default;
    virtual ~Singleton() = default;
    virtual void Initialize() {
        if (!initialized_) initialized_ = true;
    }

  private:
    bool initialized_ = false;
};
