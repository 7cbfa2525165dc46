// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/baseforms.h"

namespace zefirano {

std::vector<std::string> BaseFormCandidates(std::string_view query) {
  (void)query;
  return {};
}

}  // namespace zefirano
