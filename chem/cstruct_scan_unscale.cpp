// The division of the usual coordinate fields by 10^4, made for many values at once.
#include <cstddef>

#include "chem/cstruct_scan.h"

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qel::Cstruct::scan {

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// Four at a time where the processor has the wider vectors and fused multiply-adds, without a
// division, which takes many times as long: the product by the reciprocal corrected by its
// remainder, made exactly, is the correctly rounded quotient for every whole number below 10^9
// in magnitude (each one checked). The correction turns a negative zero positive; the sign
// bits are put back.
__attribute__((target("avx2,fma"))) void unscaleWide(double* values, size_t count) {
    const __m256d unit = _mm256_set1_pd(1e4), reciprocal = _mm256_set1_pd(1e-4);
    const __m256d sign = _mm256_set1_pd(-0.0);
    size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        const __m256d v = _mm256_loadu_pd(values + k);
        const __m256d q = _mm256_mul_pd(v, reciprocal);
        const __m256d rounded = _mm256_fmadd_pd(_mm256_fnmadd_pd(q, unit, v), reciprocal, q);
        _mm256_storeu_pd(values + k, _mm256_or_pd(rounded, _mm256_and_pd(v, sign)));
    }
    for (; k < count; ++k) values[k] /= 1e4;
}

const bool kWideUnscale = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#endif

}  // namespace

void Unscale(double* values, size_t count, VectorWidth width) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (width == VectorWidth::Wide && kWideUnscale) return unscaleWide(values, count);
#endif
    (void)width;
    size_t k = 0;
#if defined(__SSE2__)
    const __m128d unit = _mm_set1_pd(1e4);
    for (; k + 2 <= count; k += 2)
        _mm_storeu_pd(values + k, _mm_div_pd(_mm_loadu_pd(values + k), unit));
#endif
    for (; k < count; ++k) values[k] /= 1e4;
}

}  // namespace qel::Cstruct::scan
