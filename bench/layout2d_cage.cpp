// What the layout of a cage costs: ring systems that polygons cannot keep apart are embedded
// from their bond paths, projected and relaxed, which costs more than polygons do. Each case is
// one record from SMILES, copied and laid out per iteration; benzene is the baseline of a ring
// laid out from a polygon.

#include <benchmark/benchmark.h>

#include "chem/cstruct.h"
#include "chem/layout2d.h"
#include "chem/smiles.h"

namespace {

using qel::Cstruct::TCTab;

struct Case {
    const char* name;
    const char* smiles;
};

const Case kCases[] = {
    {"benzene", "c1ccccc1"},
    {"cubane", "C12C3C4C1C5C2C3C45"},
    {"dodecahedrane", "C12C3C4C5C1C6C7C2C8C3C9C4C%10C5C6C%11C7C8C9C%10%11"},
    {"seven cyclohexanes on a macrocycle",
     "C1CC2CCC1CC1CCC(CC1)CC1CCC(CC1)CC1CCC(CC1)CC1CCC(CC1)CC1CCC(CC1)CC1CCC(CC1)C2"},
};

void BM_LayoutCage(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    TCTab source(nullptr), t(nullptr);
    if (!qel::Smiles::Read(c.smiles, source, nullptr).ok)
        return state.SkipWithError("SMILES not read");
    for (auto _ : state) {
        t.CopyFrom(source);
        qel::Layout2d::Compute2DCoords(t);
        benchmark::DoNotOptimize(t);
    }
    state.SetLabel(c.name);
}
BENCHMARK(BM_LayoutCage)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
