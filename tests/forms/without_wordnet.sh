#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures a scratch build whose WordNet folder does not exist, builds the base-form tests in it
# and runs them: the table of irregular forms is empty and the rules still work.
#   without_wordnet.sh SOURCE_FOLDER SCRATCH_BUILD_FOLDER CXX_COMPILER
set -euo pipefail
source_folder="$1"
build_folder="$2"
compiler="$3"

cmake -S "$source_folder" -B "$build_folder" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER="$compiler" -DZEFIRANO_WERROR=ON -DZEFIRANO_BUILD_APP=OFF \
  -DZEFIRANO_BUILD_BENCH=OFF -DZEFIRANO_WORDNET_FOLDER="$build_folder/no-such-folder" >/dev/null
grep -q '^ZEFIRANO_WORDNET_FOLDER:PATH=.*/no-such-folder$' "$build_folder/CMakeCache.txt"
timeout 800 cmake --build "$build_folder" --target forms_test >/dev/null
ZEFIRANO_EXPECT_NO_WORDNET=1 timeout 60 "$build_folder/tests/forms_test" --gtest_brief=1
