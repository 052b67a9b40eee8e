// FactsOf on one table from several threads at once: the table is only read, so every thread
// gets the facts one thread gets, and the table (work flags included) stays as it was.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "chem/cstruct.h"
#include "chem/molfacts.h"
#include "tests/support/chem_builders.h"

namespace qel::Crecords {
namespace {

TEST(FactsOfSharedTable, ThreadsGetTheSameFactsAndLeaveTheTableAsItWas) {
    Cstruct::TCTab tab(nullptr);
    // A cage and a ring with a chain: rings, a formula and a charge to get right.
    testsupport::BuildCTab(tab, "C C C C C C C C N+ O-; 1-2-3-4-5-6-1 1-7-8-4 3-9 9-10");
    for (int a = 1; a <= tab.GetNAtoms(); ++a) tab.SetAtFlag(a, static_cast<uint8_t>(a));
    const MolFacts alone = FactsOf(tab);
    ASSERT_EQ(alone.rings, 3);
    ASSERT_EQ(alone.bonds, 11);
    std::vector<std::thread> threads;
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                const MolFacts f = FactsOf(tab);
                mismatches[t] += f.rings != alone.rings || f.ringsCut != alone.ringsCut ||
                                 f.bonds != alone.bonds || f.formula != alone.formula ||
                                 f.averageWeight != alone.averageWeight;
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
    for (int a = 1; a <= tab.GetNAtoms(); ++a) EXPECT_EQ(tab.GetAtFlag(a), a);
}

}  // namespace
}  // namespace qel::Crecords
