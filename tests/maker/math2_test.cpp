#include "maker/math2.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace qel::Math2 {
namespace {

using Matrix::TMatrix;

TMatrix points(const std::vector<std::array<double, 3>>& p) {
    TMatrix m(3, static_cast<int>(p.size()));
    for (size_t i = 0; i < p.size(); ++i)
        for (int k = 0; k < 3; ++k) m.SetVal(k + 1, static_cast<int>(i) + 1, p[i][k]);
    return m;
}

std::array<double, 3> eigenvector(int i) {
    return {GetEigenResult(i, 1), GetEigenResult(i, 2), GetEigenResult(i, 3)};
}

double det3(const std::array<double, 3>& a, const std::array<double, 3>& b,
            const std::array<double, 3>& c) {
    return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
           a[2] * (b[0] * c[1] - b[1] * c[0]);
}

TEST(Math2, PointsOnALineGiveTheLineAsFirstAxis) {
    // Along (3, 4, 0)/5, off-centre.
    std::vector<std::array<double, 3>> p;
    for (int t = -3; t <= 5; ++t) p.push_back({10 + 3.0 * t, -2 + 4.0 * t, 0});
    TMatrix m = points(p);
    ASSERT_TRUE(CalcPrincComp(m, 1, 3, 1, static_cast<int>(p.size()), 1));
    const auto e1 = eigenvector(1);
    EXPECT_NEAR(e1[0], 0.6, 1e-12);
    EXPECT_NEAR(e1[1], 0.8, 1e-12);
    EXPECT_NEAR(e1[2], 0, 1e-12);
    EXPECT_GT(GetEigenValue(1), 0);
    EXPECT_NEAR(GetEigenValue(2), 0, 1e-9);
    // Mode 1 centred the block in place.
    double sx = 0, sy = 0;
    for (int r = 1; r <= m.GetNrOfRows(); ++r) sx += m.GetVal(1, r), sy += m.GetVal(2, r);
    EXPECT_NEAR(sx, 0, 1e-9);
    EXPECT_NEAR(sy, 0, 1e-9);
}

TEST(Math2, FlatStructureTurnsOntoItsAxesWithoutMirroring) {
    // A flat L-shaped outline, longest along y, rotated 30 degrees; z is 0 as for a drawing.
    const double c = std::cos(0.5236), s = std::sin(0.5236);
    std::vector<std::array<double, 3>> p;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {0, 6}, {0, 12}, {2, 0}, {4, 0}, {0, 9}, {0, 3}})
        p.push_back({c * x - s * y, s * x + c * y, 0});
    TMatrix m = points(p);
    ASSERT_TRUE(CalcPrincComp(m, 1, 3, 1, static_cast<int>(p.size()), 1));
    const auto e1 = eigenvector(1), e2 = eigenvector(2), e3 = eigenvector(3);
    EXPECT_GT(GetEigenValue(1), GetEigenValue(2));
    EXPECT_NEAR(std::abs(e3[2]), 1, 1e-12);   // the flat direction comes last
    EXPECT_NEAR(det3(e1, e2, e3), 1, 1e-12);  // a rotation, not a reflection
    // The first axis is close to the long side's direction (-sin 30, cos 30).
    EXPECT_GT(std::abs(e1[0] * -s + e1[1] * c), 0.95);
    // Projected coordinates keep the sense of turning of the outline (no mirror image).
    const auto proj = [&](int row, const std::array<double, 3>& e) {
        return m.GetVal(1, row) * e[0] + m.GetVal(2, row) * e[1] + m.GetVal(3, row) * e[2];
    };
    const auto cross = [&](int a, int b, int o) {  // z of (a - o) x (b - o), before and after
        const double before =
            (p[a][0] - p[o][0]) * (p[b][1] - p[o][1]) - (p[a][1] - p[o][1]) * (p[b][0] - p[o][0]);
        const double after =
            (proj(a + 1, e1) - proj(o + 1, e1)) * (proj(b + 1, e2) - proj(o + 1, e2)) -
            (proj(a + 1, e2) - proj(o + 1, e2)) * (proj(b + 1, e1) - proj(o + 1, e1));
        return before * after;
    };
    EXPECT_GT(cross(1, 3, 0), 0);
}

TEST(Math2, InvalidBlocksFailAndClearTheResult) {
    TMatrix m = points({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}});
    ASSERT_TRUE(CalcPrincComp(m, 1, 3, 1, 3, 0));
    EXPECT_NE(GetEigenResult(1, 1), 0);
    const TMatrix before = m;
    m.SetVal(2, 2, NAN);
    struct Block {
        int c0, c1, r0, r1;
    };
    for (const Block& b : {Block{1, 3, 1, 3}, Block{1, 3, 2, 2}, Block{0, 3, 1, 3},
                           Block{1, 4, 1, 3}, Block{1, 3, 1, 4}, Block{3, 1, 1, 3}}) {
        EXPECT_FALSE(CalcPrincComp(m, b.c0, b.c1, b.r0, b.r1, 1));
        EXPECT_EQ(GetEigenResult(1, 1), 0);
    }
    EXPECT_EQ(m.GetVal(1, 3), before.GetVal(1, 3));  // nothing centred on failure
    EXPECT_EQ(GetEigenResult(4, 1), 0);
}

}  // namespace
}  // namespace qel::Math2
