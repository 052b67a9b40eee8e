/*
 * Computes principal components of a block of a matrix. validBlock checks the block, prepareColumn
 * optionally centres or standardises each column in place, and the covariance matrix is built
 * about the column means. jacobi diagonalises it through rotate, and normalise orders the
 * eigenpairs and fixes their signs. The result lives in the file-level lastResult, which
 * CalcPrincComp clears first and fills only on success. GetEigenResult and GetEigenValue read it
 * with 1-based indices, so each analysis replaces the previous one.
 */
#include "maker/math2.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

namespace qel::Math2 {

namespace {

constexpr int kMax = MaxPCAVariables;
using Square = std::array<std::array<double, kMax>, kMax>;

// What the last successful analysis found: vectors[k][i] is component k of eigenvector i.
struct EigenResult {
    int n = 0;
    Square vectors{};
    std::array<double, kMax> values{};
};
// After a failed analysis n is 0, so both getters return 0.
EigenResult lastResult;

// One Jacobi rotation that zeroes a[p][q], applied to a and accumulated into v.
void rotate(Square& a, Square& v, int n, int p, int q) {
    // theta is the cotangent of twice the rotation angle, and t, its tangent, is the smaller root
    // of t^2 + 2 theta t - 1 = 0.
    const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
    // For very large theta the root is taken as its limit, 1/(2 theta).
    const double t = std::abs(theta) > 1e150
                         ? 0.5 / theta
                         : std::copysign(1.0, theta) / (std::abs(theta) + std::hypot(theta, 1.0));
    const double c = 1 / std::sqrt(t * t + 1), s = t * c;
    // The first loop rotates columns p and q and the second rotates the rows, so a becomes J^T a J
    // and a[p][q] becomes 0.
    for (int r = 0; r < n; ++r) {
        const double arp = a[r][p], arq = a[r][q];
        a[r][p] = c * arp - s * arq;
        a[r][q] = s * arp + c * arq;
    }
    for (int r = 0; r < n; ++r) {
        const double apr = a[p][r], aqr = a[q][r];
        a[p][r] = c * apr - s * aqr;
        a[q][r] = s * apr + c * aqr;
    }
    // Accumulating the rotations into v's columns leaves the eigenvectors there.
    for (int r = 0; r < n; ++r) {
        const double vrp = v[r][p], vrq = v[r][q];
        v[r][p] = c * vrp - s * vrq;
        v[r][q] = s * vrp + c * vrq;
    }
}

// Diagonalises the symmetric a; its eigenvectors end up in the columns of v.
void jacobi(Square& a, Square& v, int n) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) v[i][j] = i == j ? 1 : 0;
    // The sweeps stop when the sum of absolute off-diagonal values is tiny next to the diagonal,
    // or after 100 sweeps with the current approximation.
    for (int sweep = 0; sweep < 100; ++sweep) {
        double off = 0, diag = 0;
        for (int p = 0; p < n; ++p) {
            diag += std::abs(a[p][p]);
            for (int q = p + 1; q < n; ++q) off += std::abs(a[p][q]);
        }
        if (off <= 1e-15 * diag || off == 0) return;
        // Zero entries are skipped because rotate divides by a[p][q].
        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q)
                if (a[p][q] != 0) rotate(a, v, n, p, q);
    }
}

// Gaussian elimination with partial pivoting works on a copy, and each row swap flips the sign of
// the result.
double determinant(Square m, int n) {
    double det = 1;
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int r = c + 1; r < n; ++r)
            if (std::abs(m[r][c]) > std::abs(m[pivot][c])) pivot = r;
        if (m[pivot][c] == 0) return 0;
        if (pivot != c) {
            std::swap(m[pivot], m[c]);
            det = -det;
        }
        det *= m[c][c];
        for (int r = c + 1; r < n; ++r) {
            const double f = m[r][c] / m[c][c];
            for (int k = c; k < n; ++k) m[r][k] -= f * m[c][k];
        }
    }
    return det;
}

// Orders the eigenpairs by falling variance and fixes the signs as documented.
EigenResult normalise(const Square& a, const Square& v, int n) {
    std::array<int, kMax> order{};
    std::iota(order.begin(), order.begin() + n, 0);
    // stable_sort keeps equal variances in their original column order.
    std::stable_sort(order.begin(), order.begin() + n,
                     [&](int x, int y) { return a[x][x] > a[y][y]; });
    EigenResult r;
    r.n = n;
    for (int i = 0; i < n; ++i) {
        const int src = order[i];
        r.values[i] = a[src][src];
        // Each vector is flipped so that its largest-magnitude component is positive; on ties the
        // first such component decides.
        int big = 0;
        for (int k = 1; k < n; ++k)
            if (std::abs(v[k][src]) > std::abs(v[big][src])) big = k;
        const double sign = v[big][src] < 0 ? -1 : 1;
        for (int k = 0; k < n; ++k) r.vectors[k][i] = sign * v[k][src];
    }
    // The orthonormal eigenvector matrix has determinant +1 or -1, and negating the second vector,
    // column 1, turns -1 into +1.
    if (n >= 2 && determinant(r.vectors, n) < 0)
        for (int k = 0; k < n; ++k) r.vectors[k][1] = -r.vectors[k][1];
    return r;
}

bool validBlock(const Matrix::TMatrix& d, int32_t c0, int32_t c1, int32_t r0, int32_t r1) {
    // c1 - c0 < kMax limits the block to kMax columns, and r1 > r0 guarantees two rows, so the
    // divisors rows - 1 and r1 - r0 are never 0.
    if (c0 < 1 || c1 < c0 || c1 - c0 >= kMax || r0 < 1 || r1 <= r0) return false;
    if (!d.InRange(c1, r1)) return false;
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c)
            if (!std::isfinite(d.GetVal(c, r))) return false;
    return true;
}

// Centres (and with scale, standardises) column c of the block in place.
void prepareColumn(Matrix::TMatrix& d, int32_t c, int32_t r0, int32_t r1, double mean, bool scale) {
    double ss = 0;
    for (int32_t r = r0; r <= r1; ++r) ss += (d.GetVal(c, r) - mean) * (d.GetVal(c, r) - mean);
    // This is the sample deviation: values 1, 2 and 3 give ss 2, a divisor of 2 and sd 1.
    const double sd = std::sqrt(ss / (r1 - r0));
    for (int32_t r = r0; r <= r1; ++r) {
        const double centred = d.GetVal(c, r) - mean;
        // A column of equal values has sd 0 and becomes all zeros rather than being divided by 0.
        d.SetVal(c, r, scale ? (sd > 0 ? centred / sd : 0) : centred);
    }
}

}  // namespace

bool CalcPrincComp(Matrix::TMatrix& Data, int32_t LowCol, int32_t HighCol, int32_t LowRow,
                   int32_t HighRow, int32_t Mode) {
    // lastResult is cleared before validation, so a failed call leaves nothing for the getters.
    lastResult = EigenResult{};
    if (!validBlock(Data, LowCol, HighCol, LowRow, HighRow)) return false;
    const int n = HighCol - LowCol + 1;
    const int32_t rows = HighRow - LowRow + 1;
    std::array<double, kMax> mean{};
    for (int i = 0; i < n; ++i) {
        for (int32_t r = LowRow; r <= HighRow; ++r) mean[i] += Data.GetVal(LowCol + i, r);
        mean[i] /= rows;
        if (Mode == 1 || Mode == 2) {
            prepareColumn(Data, LowCol + i, LowRow, HighRow, mean[i], Mode == 2);
            // A prepared column has mean 0, so the covariance loop subtracts nothing further.
            mean[i] = 0;
        }
    }
    Square cov{};
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) {
            double s = 0;
            for (int32_t r = LowRow; r <= HighRow; ++r)
                s +=
                    (Data.GetVal(LowCol + i, r) - mean[i]) * (Data.GetVal(LowCol + j, r) - mean[j]);
            // Only the upper triangle is summed, then mirrored; dividing by rows - 1 gives sample
            // covariances.
            cov[i][j] = cov[j][i] = s / (rows - 1);
        }
    Square v{};
    jacobi(cov, v, n);
    // After jacobi the diagonal of cov holds the eigenvalues that normalise reads.
    lastResult = normalise(cov, v, n);
    return true;
}

double GetEigenResult(int32_t i, int32_t k) {
    const int n = lastResult.n;
    // vectors is stored component-first, so component k of eigenvector i is vectors[k-1][i-1].
    return i >= 1 && i <= n && k >= 1 && k <= n ? lastResult.vectors[k - 1][i - 1] : 0;
}

double GetEigenValue(int32_t i) {
    return i >= 1 && i <= lastResult.n ? lastResult.values[i - 1] : 0;
}

}  // namespace qel::Math2
