#include "lookup/substringfinder.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zefirano {

SubstringFinder::SubstringFinder(std::string_view needle) : needle_(needle) {}

std::size_t SubstringFinder::find(std::string_view haystack, std::size_t from) const {
  const std::size_t k = needle_.size();
  const std::size_t n = haystack.size();
  if (k == 0 || from > n || n - from < k) return npos;
  const char* h = haystack.data();
  if (k == 1) {
    const void* hit = std::memchr(h + from, needle_[0], n - from);
    return hit == nullptr ? npos : static_cast<std::size_t>(static_cast<const char*>(hit) - h);
  }
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi8(needle_.front());
  const __m128i last = _mm_set1_epi8(needle_.back());
  const char* inner = needle_.data() + 1;
  const std::size_t innerSize = k - 2;
  // Blocks of 16 starting positions whose whole needle span lies inside the haystack.
  for (; i + k - 1 + 16 <= n; i += 16) {
    const __m128i blockFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
    const __m128i blockLast = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + k - 1));
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(blockFirst, first), _mm_cmpeq_epi8(blockLast, last))));
    while (mask != 0) {
      const auto bit = static_cast<std::size_t>(__builtin_ctz(mask));
      if (std::memcmp(h + i + bit + 1, inner, innerSize) == 0) return i + bit;
      mask &= mask - 1;
    }
  }
#endif
  for (; i + k <= n; ++i) {
    if (h[i] == needle_.front() && std::memcmp(h + i + 1, needle_.data() + 1, k - 1) == 0) {
      return i;
    }
  }
  return npos;
}

}  // namespace zefirano
