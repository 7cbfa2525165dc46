// SPDX-License-Identifier: GPL-3.0-or-later
// Names parameterised test cases after their `name` field.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace zefirano::testing {

struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& param) const {
    return std::string(param.param.name);
  }
};

}  // namespace zefirano::testing
