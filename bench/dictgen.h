// SPDX-License-Identifier: GPL-3.0-or-later
// A deterministic generator of a realistic dictionary folder, for benchmarks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zefirano::bench {

// Writes the 38 files of the sweep into folder (created if needed): English headwords and
// phrases in capitals, Italian parts, CR LF line ends, about totalBytes in all, spread over the
// initials as in an English dictionary. The same size always gives the same bytes.
void generateDictionary(const std::string& folder, std::size_t totalBytes);

// Headwords on the first and on the last line of ei_S.txt, the largest file; no other line
// holds them. A headword that no file holds.
inline constexpr std::string_view kFirstHeadword = "SFIRSTWORD";
inline constexpr std::string_view kLastHeadword = "SLASTWORD";
inline constexpr std::string_view kMissingHeadword = "SQQQ";
// An inflected form (a plural in -IES) that no file holds, nor any of its base forms.
inline constexpr std::string_view kMissingInflected = "SQQQUIES";

}  // namespace zefirano::bench
