/*
 * Draws numbers from four state words held by the current Runtime. NextUInt advances them, and the
 * other draws scale one such step to their range.
 */
#include "platform/core/Random.h"

#include "platform/core/Runtime.h"

namespace engine {
namespace {
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint32_t SplitMix(uint32_t& z) {
    z += 0x9E3779B9u;
    uint32_t r = z;
    r = (r ^ (r >> 16)) * 0x85EBCA6Bu;
    r = (r ^ (r >> 13)) * 0xC2B2AE35u;
    return r ^ (r >> 16);
}
} // namespace

void Random::InitState(uint32_t seed) {
    auto& s = Runtime::Current().random_.s;
    uint32_t z = seed;
    for (auto& v : s)
        v = SplitMix(z);
    // An all-zero state would yield zeros forever, as the step only shifts, rotates and xors.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

uint32_t Random::NextUInt() {
    auto& s = Runtime::Current().random_.s;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range makes no draw, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Keeping the high 32 bits of the product maps the draw onto 0 to span - 1: with span 6,
    // 0x80000000 gives 3.
    const uint64_t r = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

} // namespace engine
