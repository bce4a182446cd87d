// An amount label's text in the player's notation (the stored choice looked
// up on every call, as labels do), against the letters text made directly
// from its unit, the way labels were written before there was a choice.
#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/IPlayerPrefs.h"
#include "foundation/PlayerOptions.h"
#include "foundation/SecuredDouble.h"

namespace {

// Coin amounts of a long game, a few of each magnitude.
std::vector<SecuredDouble> Amounts() {
    std::vector<SecuredDouble> out;
    for (double v = 1.0; v < 1e30; v *= 7.3)
        out.emplace_back(v + 0.37 * v);
    return out;
}

void BM_LettersFromItsUnit(benchmark::State& state) {
    IPlayerPrefs::OpenInMemory();
    const auto amounts = Amounts();
    for (auto _ : state)
        for (const SecuredDouble& a : amounts)
            benchmark::DoNotOptimize(a.ToString(a.FindUnit(), "0.##"));
    IPlayerPrefs::Close();
}
BENCHMARK(BM_LettersFromItsUnit);

void BM_FormattedStringInTheStoredNotation(benchmark::State& state) {
    IPlayerPrefs::OpenInMemory();
    PlayerOptions::SetNumberNotation(static_cast<Notation>(state.range(0)));
    const auto amounts = Amounts();
    for (auto _ : state)
        for (const SecuredDouble& a : amounts)
            benchmark::DoNotOptimize(a.FormattedString());
    IPlayerPrefs::Close();
}
BENCHMARK(BM_FormattedStringInTheStoredNotation)->Arg(0)->Arg(1)->Arg(2);

} // namespace
