#pragma once
#include <cstdint>
#include <string_view>

namespace content::art {

// 64-bit FNV-1a: stable across runs and platforms, so pictures seeded from ids
// come out the same every time.
constexpr uint64_t HashText(std::string_view text, uint64_t seed = 0xcbf29ce484222325ull) {
    uint64_t h = seed;
    for (char c : text) {
        h ^= static_cast<uint8_t>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

// A small local generator (splitmix64). Pictures never touch the game's global
// random state, and the same seed always gives the same picture.
class Dice {
  public:
    // The seed goes through the mixer first, so nearby seeds (level 3, level 4)
    // still give unrelated sequences.
    explicit Dice(uint64_t seed) : state_(Mix(seed ^ 0x9e3779b97f4a7c15ull)) {}

    static constexpr uint64_t Mix(uint64_t z) {
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    uint64_t Next() { return Mix(state_ += 0x9e3779b97f4a7c15ull); }
    // [0, 1)
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // [lo, hi), hi excluded; lo when the range is empty.
    int Int(int lo, int hi) {
        return hi <= lo ? lo : lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo));
    }
    bool Chance(double p) { return Unit() < p; }

  private:
    uint64_t state_;
};

} // namespace content::art
