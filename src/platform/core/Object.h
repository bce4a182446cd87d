#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Shared by an object and every handle to it; the pointer is cleared when the
// object is destroyed, so handles read as null from then on.
struct ObjectControl {
    Object* ptr = nullptr;
};

// Base of everything that lives in a scene: a name, an identity and an alive flag.
class Object {
  public:
    Object();
    explicit Object(std::string name);
    // A copy is a new object (new identity) with the same name.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    uint64_t GetInstanceID() const { return id_; }
    const std::shared_ptr<ObjectControl>& control() const { return control_; }

  private:
    std::string name_;
    uint64_t id_;
    std::shared_ptr<ObjectControl> control_;
};

class InstantiateContext;

// Untyped part of a weak handle. Handles copied while a template is being
// copied register here so that the copy's handles can be pointed at the copy.
class RefBase {
  public:
    Object* object() const { return ctl_ ? ctl_->ptr : nullptr; }

  protected:
    RefBase() = default;
    explicit RefBase(Object* o) : ctl_(o ? o->control() : nullptr) {}
    RefBase(const RefBase& other);
    RefBase(RefBase&& other) noexcept;
    RefBase& operator=(const RefBase& other);
    RefBase& operator=(RefBase&& other) noexcept;
    ~RefBase();

  private:
    friend class InstantiateContext;
    std::shared_ptr<ObjectControl> ctl_;
};

// A weak handle to a scene object or component: null once the object is destroyed.
template <class T> class Ref : public RefBase {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(ToObject(p)) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : RefBase(ToObject(static_cast<T*>(other.get()))) {}

    T* get() const {
        Object* o = object();
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(o);
        } else {
            return dynamic_cast<T*>(o);
        }
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    static Object* ToObject(T* p) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return p;
        } else {
            return dynamic_cast<Object*>(p);
        }
    }
};

// True when the handle points at a live object (the engine's "is not destroyed" test).
template <class T> bool IsAlive(const Ref<T>& r) {
    return r.get() != nullptr;
}

// Destroys an object at the end of the frame, or after `delay` seconds of game
// time. Destroying a GameObject destroys its children and components; destroying
// a component removes it from its object.
void Destroy(Object* obj, float delay = 0.0f);
// Destroys at once. Only for the few places that must not wait for the frame end.
void DestroyImmediate(Object* obj);

} // namespace engine
