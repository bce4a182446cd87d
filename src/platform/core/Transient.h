#pragma once
#include <type_traits>
#include <utility>

namespace engine {

// A member that belongs to one object at run time and is not part of what a
// template declares: registrations, caches, handles found on enable, state of
// a press or a fade. A copy (and a move) of its owner starts it afresh:
//
// - it starts as T{Initial...} (`Transient<int, -1> slot_;`, `Transient<bool, true> dirty_;`),
//   on construction and in every copy or move;
// - the original keeps its value when copied or moved from;
// - otherwise it reads as the T it holds: held(), conversion to T&, assignment from
//   anything a T takes; `->` and `*` reach through a pointer or handle as they would
//   on the member itself, and reach the value itself for other types (`list->push_back(x)`);
//   get() is the handle's get() for a handle, the value for other types.
//
// So a component's copy constructor is `= default`: what a template declares is
// copied, and what a running copy finds for itself is not.
template <class T, auto... Initial> class Transient;
namespace detail {
template <class U> inline constexpr bool kIsTransient = false;
template <class U, auto... I> inline constexpr bool kIsTransient<Transient<U, I...>> = true;
} // namespace detail

template <class T, auto... Initial> class Transient {
  public:
    using value_type = T;

    Transient() : value_{Initial...} {}
    // Explicit, so that only an owner's copy makes one: `auto v = member;` and
    // passing one by value do not compile (they would read the initial value).
    explicit Transient(const Transient&) : Transient() {}
    explicit Transient(Transient&&) noexcept(std::is_nothrow_default_constructible_v<T>) : Transient() {}
    // Assigning one to another would copy what belongs to the other object (assign `b.held()`).
    Transient& operator=(const Transient&) = delete;

    template <class U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, Transient> && std::is_assignable_v<T&, U &&>)
    Transient& operator=(U&& v) {
        value_ = std::forward<U>(v);
        return *this;
    }

    // Starts it afresh, as a copy would.
    void Reset() { value_ = T{Initial...}; }

    // The value; for a handle or smart pointer, what its get() gives.
    decltype(auto) get() {
        if constexpr (kHasGet) return value_.get();
        else return (value_);
    }
    decltype(auto) get() const {
        if constexpr (kHasGet) return value_.get();
        else return (value_);
    }
    T& held() { return value_; }
    const T& held() const { return value_; }
    operator T&() { return value_; }
    operator const T&() const { return value_; }

    decltype(auto) operator->() {
        if constexpr (kPointerLike) return (value_);
        else return &value_;
    }
    decltype(auto) operator->() const {
        if constexpr (kPointerLike) return (value_);
        else return &value_;
    }
    decltype(auto) operator*() {
        if constexpr (kPointerLike) return *value_;
        else return (value_);
    }
    decltype(auto) operator*() const {
        if constexpr (kPointerLike) return *value_;
        else return (value_);
    }
    explicit operator bool() const requires std::is_constructible_v<bool, const T&> {
        return static_cast<bool>(value_);
    }

    // Compares as the value (and `!=`, and either way round); a number, pointer
    // or enumeration compares through the conversion, as the plain member would.
    template <class U>
    requires(!std::is_scalar_v<T> && !detail::kIsTransient<U> && requires(const T& t, const U& u) { t == u; })
    friend bool operator==(const Transient& a, const U& b) { return a.value_ == b; }

    template <class I> decltype(auto) operator[](I&& i) requires requires(T& t) { t[i]; } {
        return value_[std::forward<I>(i)];
    }
    template <class I> decltype(auto) operator[](I&& i) const requires requires(const T& t) { t[i]; } {
        return value_[std::forward<I>(i)];
    }
    // A function reads as one.
    template <class... A>
    decltype(auto) operator()(A&&... a) const requires std::is_invocable_v<const T&, A&&...> {
        return value_(std::forward<A>(a)...);
    }

    // A container reads as one: range for, size, empty, [] and at.
    auto size() const requires requires(const T& t) { t.size(); } { return value_.size(); }
    bool empty() const requires requires(const T& t) { t.empty(); } { return value_.empty(); }
    template <class I> decltype(auto) at(I&& i) requires requires(T& t) { t.at(i); } {
        return value_.at(std::forward<I>(i));
    }
    template <class I> decltype(auto) at(I&& i) const requires requires(const T& t) { t.at(i); } {
        return value_.at(std::forward<I>(i));
    }
    auto begin() requires requires(T& t) { t.begin(); } { return value_.begin(); }
    auto end() requires requires(T& t) { t.end(); } { return value_.end(); }
    auto begin() const requires requires(const T& t) { t.begin(); } { return value_.begin(); }
    auto end() const requires requires(const T& t) { t.end(); } { return value_.end(); }

  private:
    static constexpr bool kHasGet = requires(T& t) { t.get(); };
    static constexpr bool kPointerLike = std::is_pointer_v<T> || requires(T& t) { t.operator->(); };
    T value_;
};

} // namespace engine
