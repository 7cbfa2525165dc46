// Fast search for one byte string in large buffers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zefirano {

// Finds a fixed needle in haystacks. Candidates are found 16 bytes at a time by comparing the
// needle's first and last bytes, then checked in full; this is much faster than glibc's memmem
// for the short, common needles of dictionary queries.
class SubstringFinder {
 public:
  static constexpr std::size_t npos = std::string_view::npos;

  // Prepares the search for needle, which must not be empty.
  explicit SubstringFinder(std::string_view needle);

  // Returns the offset of the first occurrence in haystack at or after from, or npos.
  std::size_t find(std::string_view haystack, std::size_t from = 0) const;

  const std::string& needle() const { return needle_; }

 private:
  std::string needle_;
};

}  // namespace zefirano
