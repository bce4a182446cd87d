#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

namespace Halvane::Common {

// Who a listener is: its target object and its method, compared exactly (no
// hashing, so two different pairs never meet). Building it again from the same
// object and method gives the same identity, which is how a removal finds the
// registration made with another callback object.
struct ListenerId {
    const void* target = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};

    friend bool operator==(const ListenerId&, const ListenerId&) = default;

    // The object is taken as the class that declares the method, so the same
    // object seen through different base pointers gives one identity.
    template <class C, class B, class F>
    requires std::is_base_of_v<B, C> && std::is_function_v<F>
    static ListenerId Of(const C* target, F B::*method) {
        static_assert(sizeof(method) <= sizeof(ListenerId::method), "unexpected member pointer size");
        ListenerId id;
        id.target = static_cast<const void*>(static_cast<const B*>(target));
        std::memcpy(id.method.data(), &method, sizeof(method));
        return id;
    }
    // For free callbacks: an owner and a tag of the caller's choosing.
    static ListenerId Tagged(const void* owner, std::uintptr_t tag) {
        ListenerId id;
        id.target = owner;
        std::memcpy(id.method.data(), &tag, sizeof(tag));
        id.method.back() = 0xFF; // never equal to a member pointer's bytes of the same owner
        return id;
    }
};

} // namespace Halvane::Common
