/*
 * Tells whether the bytes hold a CR that no LF directly follows, searching only from the first CR
 * found.
 */
#include "lookup/linescan.h"

#include <algorithm>

namespace zefirano {

bool hasStrayCarriageReturn(std::string_view bytes) {
  const void* cr = std::memchr(bytes.data(), '\r', bytes.size());
  if (cr == nullptr) return false;
  // A trailing CR has no LF after it; settling it here lets the loop stop at last, so data[j + 1]
  // stays in range.
  if (bytes.back() == '\r') return true;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t last = bytes.size() - 1;
  std::size_t i = static_cast<std::size_t>(static_cast<const char*>(cr) - bytes.data());
  // Blocks without early exit inside, so that the compiler can vectorise them.
  while (i < last) {
    const std::size_t stop = std::min(last, i + 4096);
    unsigned stray = 0;
    for (std::size_t j = i; j < stop; ++j) {
      // For "a\rb\n", the CR at 1 meets 'b', so stray becomes 1; for "a\r\nb", it meets an LF and
      // stays 0.
      stray |= static_cast<unsigned>(data[j] == '\r') & static_cast<unsigned>(data[j + 1] != '\n');
    }
    if (stray != 0) return true;
    i = stop;
  }
  return false;
}

}  // namespace zefirano
