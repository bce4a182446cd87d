#pragma once

// A plain object with one process-wide instance, made on first use and never
// destroyed (so it is safe to reach from other objects' teardown).
template <class T> class Singleton {
  public:
    static T& Instance() {
        if (!instance) {
            instance = new T();
            static_cast<Singleton*>(instance)->Initialize();
        }
        return *instance;
    }
    bool initialized() const { return initialized_; }

  protected:
    Singleton() = default;
    virtual ~Singleton() = default;
    virtual void Initialize() {
        if (!initialized_) initialized_ = true;
    }

  private:
    static inline T* instance = nullptr;
    bool initialized_ = false;
};
