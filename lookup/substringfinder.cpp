// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/substringfinder.h"

#include <cstdint>
#include <cstring>

#include "lookup/linereader.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zefirano {
namespace {

using Hit = SubstringFinder::Hit;

// The search proper: from a position, the first occurrence of the needle, stray CR or Ctrl-Z.
// The needle is at least one byte long.
using Search = Hit (*)(const char* h, std::size_t n, std::size_t from, const std::string& needle);

bool occursAt(const char* h, std::size_t i, const std::string& needle) {
  return std::memcmp(h + i + 1, needle.data() + 1, needle.size() - 1) == 0;
}

// Checks the positions one by one; for the tail of a haystack and for other processors.
Hit searchPlain(const char* h, std::size_t n, std::size_t from, const std::string& needle) {
  const std::size_t k = needle.size();
  for (std::size_t i = from; i < n; ++i) {
    if ((h[i] == '\r' && (i + 1 == n || h[i + 1] != '\n')) || h[i] == LineReader::kCtrlZ) {
      return {i, true};
    }
    if (i + k <= n && h[i] == needle.front() && occursAt(h, i, needle)) return {i, false};
  }
  return {};
}

#if defined(__x86_64__)

// Resolves the masks of a block of positions from base: the first position that holds a
// control byte or, checked in full, the needle. Returns false when none does.
bool firstHitInBlock(const char* h, std::size_t base, std::uint64_t candidates,
                     std::uint64_t controls, const std::string& needle, Hit& hit) {
  for (std::uint64_t bits = candidates | controls; bits != 0; bits &= bits - 1) {
    const auto bit = static_cast<unsigned>(__builtin_ctzll(bits));
    if ((controls >> bit) & 1u) {
      hit = {base + bit, true};
      return true;
    }
    if (occursAt(h, base + bit, needle)) {
      hit = {base + bit, false};
      return true;
    }
  }
  return false;
}

// Both vector versions compare a block of positions with the needle's first byte and, shifted
// by the needle's length, with its last byte; only positions where both agree are compared in
// full. The same block also shows the CRs whose next byte is no LF, and the Ctrl-Z bytes.
Hit searchSse2(const char* h, std::size_t n, std::size_t from, const std::string& needle) {
  const std::size_t k = needle.size();
  const std::size_t reach = k > 1 ? k - 1 : 1;  // the farthest byte a block looks at, past 16
  const __m128i first = _mm_set1_epi8(needle.front());
  const __m128i last = _mm_set1_epi8(needle.back());
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i ctrlZ = _mm_set1_epi8(LineReader::kCtrlZ);
  std::size_t i = from;
  for (; i + reach + 16 <= n; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + k - 1));
    const auto candidates = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + 1));
    const auto stray = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_andnot_si128(_mm_cmpeq_epi8(next, lineFeed), _mm_cmpeq_epi8(a, carriageReturn)),
        _mm_cmpeq_epi8(a, ctrlZ))));
    Hit hit;
    if (firstHitInBlock(h, i, candidates, stray, needle, hit)) return hit;
  }
  return searchPlain(h, n, i, needle);
}

// Compares 32 positions: candidates of the needle, and stray CRs and Ctrl-Z bytes.
__attribute__((target("avx2"), always_inline)) inline void avx2Block(
    const char* p, std::size_t k, __m256i first, __m256i last, __m256i carriageReturn,
    __m256i lineFeed, __m256i ctrlZ, __m256i& candidates, __m256i& stray) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k - 1));
  const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
  candidates = _mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last));
  stray = _mm256_or_si256(
      _mm256_andnot_si256(_mm256_cmpeq_epi8(next, lineFeed), _mm256_cmpeq_epi8(a, carriageReturn)),
      _mm256_cmpeq_epi8(a, ctrlZ));
}

__attribute__((target("avx2"))) Hit searchAvx2(const char* h, std::size_t n, std::size_t from,
                                               const std::string& needle) {
  const std::size_t k = needle.size();
  const std::size_t reach = k > 1 ? k - 1 : 1;
  const __m256i first = _mm256_set1_epi8(needle.front());
  const __m256i last = _mm256_set1_epi8(needle.back());
  const __m256i carriageReturn = _mm256_set1_epi8('\r');
  const __m256i lineFeed = _mm256_set1_epi8('\n');
  const __m256i ctrlZ = _mm256_set1_epi8(LineReader::kCtrlZ);
  std::size_t i = from;
  // Two blocks of 32 positions a round; most rounds find nothing and cost one test.
  for (; i + reach + 64 <= n; i += 64) {
    __m256i c0, s0, c1, s1;
    avx2Block(h + i, k, first, last, carriageReturn, lineFeed, ctrlZ, c0, s0);
    avx2Block(h + i + 32, k, first, last, carriageReturn, lineFeed, ctrlZ, c1, s1);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(c0, s0), _mm256_or_si256(c1, s1));
    if (_mm256_testz_si256(any, any)) continue;
    const __m256i candidateBlocks[2] = {c0, c1};
    const __m256i strayBlocks[2] = {s0, s1};
    for (std::size_t half = 0; half < 2; ++half) {
      Hit hit;
      if (firstHitInBlock(
              h, i + 32 * half, static_cast<unsigned>(_mm256_movemask_epi8(candidateBlocks[half])),
              static_cast<unsigned>(_mm256_movemask_epi8(strayBlocks[half])), needle, hit)) {
        return hit;
      }
    }
  }
  return searchSse2(h, n, i, needle);
}

#endif

Search searchFor(SubstringFinder::Method method) {
  switch (method) {
#if defined(__x86_64__)
    case SubstringFinder::Method::kSse2:
      return searchSse2;
    case SubstringFinder::Method::kAvx2:
      return searchAvx2;
#endif
    default:
      return searchPlain;
  }
}

SubstringFinder::Method bestMethod() {
  for (auto method : {SubstringFinder::Method::kAvx2, SubstringFinder::Method::kSse2}) {
    if (SubstringFinder::processorHas(method)) return method;
  }
  return SubstringFinder::Method::kPlain;
}

const Search kSearch = searchFor(bestMethod());

}  // namespace

SubstringFinder::SubstringFinder(std::string_view needle) : needle_(needle) {}

SubstringFinder::Hit SubstringFinder::findNeedleOrControl(std::string_view haystack,
                                                          std::size_t from) const {
  if (needle_.empty() || from >= haystack.size()) return {};
  return kSearch(haystack.data(), haystack.size(), from, needle_);
}

bool SubstringFinder::processorHas(Method method) {
#if defined(__x86_64__)
  __builtin_cpu_init();
  switch (method) {
    case Method::kPlain:
    case Method::kSse2:  // part of every x86-64 processor
      return true;
    case Method::kAvx2:
      return __builtin_cpu_supports("avx2");
  }
  return false;
#else
  return method == Method::kPlain;
#endif
}

SubstringFinder::Hit SubstringFinder::findNeedleOrControlBy(Method method,
                                                            std::string_view haystack,
                                                            std::size_t from) const {
  if (needle_.empty() || from >= haystack.size()) return {};
  return searchFor(method)(haystack.data(), haystack.size(), from, needle_);
}

}  // namespace zefirano
