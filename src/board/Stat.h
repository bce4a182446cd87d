#pragma once
#include <vector>

#include "foundation/SecuredDouble.h"

// A stat of the stat-modifier kind, held as plain data: a base value and its
// modifiers. Nothing in the game reads a final value, so none is computed.
enum class StatModType { Flat = 100, PercentAdd = 200, PercentMult = 300 };

struct StatModifier {
    SecuredDouble value;
    StatModType type = StatModType::Flat;
    int order = 0;
    // Who added it; removals go by source.
    const void* source = nullptr;
};

struct Stat {
    double baseValue = 1.0;
    std::vector<StatModifier> modifiers;

    explicit Stat(double base = 1.0) : baseValue(base) {}
    void AddModifier(const StatModifier& modifier) { modifiers.push_back(modifier); }
    // Removes every modifier of `source`; true when there was one.
    bool RemoveAllModifiersFromSource(const void* source) {
        return std::erase_if(modifiers, [source](const StatModifier& m) { return m.source == source; }) > 0;
    }
};
