#include "python/cell_values.h"

#include <charconv>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "tables/output_parts.h"

double CsvCellValueSlow(float value) {
  char text[kCellRoom];
  const char* end = WriteCsvCell(NumberCell(value), text);
  if (end == text) return std::numeric_limits<double>::quiet_NaN();
  double read = 0;
  std::from_chars(text, end, read);
  return read;
}

void CsvCellValues(const float* values, std::size_t count, double* out) {
  std::size_t index = 0;
#if defined(__SSE2__)
  // CsvCellValue's two quick paths for four floats at once, each step the
  // same operation on the same operands, so each lane gives what it gives;
  // a lane that neither path settles takes CsvCellValue itself.
  const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const __m128 wholeBound = _mm_set1_ps(16777216.0f);
  const __m128 thousandthBound = _mm_set1_ps(8192.0f);
  const __m128d thousand = _mm_set1_pd(1000.0);
  const __m128d half = _mm_set1_pd(0.5);
  const __m128d negativeHalf = _mm_set1_pd(-0.5);
  const __m128d zero = _mm_setzero_pd();
  for (; index + 4 <= count; index += 4) {
    const __m128 value = _mm_loadu_ps(values + index);
    const __m128 magnitude = _mm_and_ps(value, absMask);
    // Below 2^24 (exactly, as the magnitude widened to double is compared
    // with 2^24) a float is whole when its truncation to an int32, which
    // is exact there, gives it back. NaN compares false everywhere.
    const __m128 small = _mm_cmplt_ps(magnitude, wholeBound);
    const __m128 truncated = _mm_cvtepi32_ps(_mm_cvttps_epi32(value));
    const __m128 whole = _mm_and_ps(small, _mm_cmpeq_ps(truncated, value));
    // Below 8192 the thousandths: |scaled| + 0.5 stays below 2^31, so the
    // int32 truncation gives what the int64 one does.
    const __m128 inRange = _mm_cmplt_ps(magnitude, thousandthBound);
    const __m128d wideLow = _mm_cvtps_pd(value);
    const __m128d wideHigh = _mm_cvtps_pd(_mm_movehl_ps(value, value));
    const auto candidate = [&](__m128d wide) {
      const __m128d scaled = _mm_mul_pd(wide, thousand);
      const __m128d negative = _mm_cmplt_pd(scaled, zero);
      const __m128d offset =
          _mm_or_pd(_mm_and_pd(negative, negativeHalf), _mm_andnot_pd(negative, half));
      const __m128i thousandths = _mm_cvttpd_epi32(_mm_add_pd(scaled, offset));
      return _mm_div_pd(_mm_cvtepi32_pd(thousandths), thousand);
    };
    const __m128d candidateLow = candidate(wideLow);
    const __m128d candidateHigh = candidate(wideHigh);
    const __m128 narrowed =
        _mm_movelh_ps(_mm_cvtpd_ps(candidateLow), _mm_cvtpd_ps(candidateHigh));
    const __m128 near = _mm_and_ps(inRange, _mm_cmpeq_ps(narrowed, value));
    const int wholeLanes = _mm_movemask_ps(whole);
    const int nearLanes = _mm_movemask_ps(near);
    // The whole lanes' value is the float widened, plus 0.0 (so -0 is 0);
    // each lane's mask, widened to 64 bits, picks it.
    const auto pick = [&](__m128 wholeMask, __m128d wide, __m128d thousandth) {
      const __m128d select = _mm_castps_pd(wholeMask);
      return _mm_or_pd(_mm_and_pd(select, _mm_add_pd(wide, zero)),
                       _mm_andnot_pd(select, thousandth));
    };
    _mm_storeu_pd(out + index, pick(_mm_unpacklo_ps(whole, whole), wideLow, candidateLow));
    _mm_storeu_pd(out + index + 2,
                  pick(_mm_unpackhi_ps(whole, whole), wideHigh, candidateHigh));
    const int settled = wholeLanes | nearLanes;
    if (settled != 0xf) {
      for (int lane = 0; lane < 4; ++lane) {
        if ((settled & (1 << lane)) == 0) out[index + lane] = CsvCellValueSlow(values[index + lane]);
      }
    }
  }
#endif
  for (; index < count; ++index) out[index] = CsvCellValue(values[index]);
}
