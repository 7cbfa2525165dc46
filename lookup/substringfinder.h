// SPDX-License-Identifier: GPL-3.0-or-later
// Fast search of dictionary bytes for a query and for the bytes that need a closer look.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zefirano {

// Finds a fixed needle in haystacks, together with the control bytes that change how lines
// read. Candidates are found 16 or 32 bytes at a time (SSE2, or AVX2 where the processor
// has it) by comparing the needle's first and last bytes, then checked in full; this is
// much faster than glibc's memmem for the short, common needles of queries.
class SubstringFinder {
 public:
  static constexpr std::size_t npos = std::string_view::npos;

  // Where a search stopped: an occurrence of the needle, or a control byte that needs a look.
  struct Hit {
    std::size_t position = npos;
    bool control = false;
  };

  // Prepares the search for needle, which must not be empty.
  explicit SubstringFinder(std::string_view needle);

  // Returns the first place at or after from that holds the needle or a control byte: a CR
  // that is not directly followed by an LF (a CR in the last byte counts), or a Ctrl-Z. All are
  // found in the same pass over the bytes.
  Hit findNeedleOrControl(std::string_view haystack, std::size_t from = 0) const;

  // The ways of searching, from byte by byte to 32 bytes at a time; the finder uses the fastest
  // that the processor has.
  enum class Method { kPlain, kSse2, kAvx2 };

  // True when the processor can run method.
  static bool processorHas(Method method);

  // findNeedleOrControl with a chosen method, which the processor must have; for tests.
  Hit findNeedleOrControlBy(Method method, std::string_view haystack, std::size_t from = 0) const;

 private:
  std::string needle_;
};

}  // namespace zefirano
