// The matrix product the transforms compose their world matrices with: four lanes at a time, each
// lane running exactly the multiplications and additions of glm's own product in the same order,
// so that every result is bit for bit the one glm gives (for NaN inputs: NaN in the same places);
// and the local matrix of a position, rotation and scale, made without multiplying matrices.
#pragma once

#include "engine/core/Math.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace engine
{

/// `a * b`, as glm computes it.
inline Matrix4 MultiplyMatrices(const Matrix4& a, const Matrix4& b)
{
#if defined(__SSE2__)
    static_assert(sizeof(Matrix4) == 16 * sizeof(float), "a matrix is sixteen packed floats");
    const float* pa = &a[0][0];
    const float* pb = &b[0][0];
    const __m128 a0 = _mm_loadu_ps(pa);
    const __m128 a1 = _mm_loadu_ps(pa + 4);
    const __m128 a2 = _mm_loadu_ps(pa + 8);
    const __m128 a3 = _mm_loadu_ps(pa + 12);
    Matrix4 result;
    float* out = &result[0][0];
    for (int column = 0; column < 4; ++column)
    {
        const float* bc = pb + 4 * column;
        // ((a0 * b.x + a1 * b.y) + a2 * b.z) + a3 * b.w, lane by lane, as glm's product.
        __m128 sum = _mm_add_ps(_mm_mul_ps(a0, _mm_set1_ps(bc[0])), _mm_mul_ps(a1, _mm_set1_ps(bc[1])));
        sum = _mm_add_ps(sum, _mm_mul_ps(a2, _mm_set1_ps(bc[2])));
        sum = _mm_add_ps(sum, _mm_mul_ps(a3, _mm_set1_ps(bc[3])));
        _mm_storeu_ps(out + 4 * column, sum);
    }
    return result;
#else
    return a * b;
#endif
}

/// The matrix of a translation `p`, a rotation `q` and a scale `s` (applied in that order from the
/// right: scale first): the rotation's columns scaled, the translation as the last column. The
/// same numbers as translate * rotate * scale built as matrices and multiplied, but for the signs
/// of zeros, without the two products.
inline Matrix4 TranslateRotateScale(const Vector3& p, const Quaternion& q, const Vector3& s)
{
    Matrix4 m = glm::mat4_cast(q);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(p, 1.0f);
    return m;
}

} // namespace engine
