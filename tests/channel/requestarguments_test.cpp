// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel/requestarguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/casename.h"

namespace zefirano {
namespace {

// One row of the argument table: the arguments that follow the program name, and the request they
// must yield, or none when the command line must go to the window program instead.
struct ArgumentsCase {
  const char* name;
  std::vector<std::string> arguments;
  std::optional<Request> request;
};

class RequestArgumentsTable : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(RequestArgumentsTable, TakesOnlyCommandLinesThatHandARequest) {
  // A fixed program name comes first, so each row lists only what follows it, the way a real argv
  // does.
  std::vector<const char*> argv = {"zefirano"};
  // The pointers point into the row's own strings, which stay alive for the whole test body.
  for (const std::string& argument : GetParam().arguments) argv.push_back(argument.c_str());
  EXPECT_EQ(requestFromArguments(argv), GetParam().request);
}

// The expected result of every row that hands over no request: an empty optional.
const std::optional<Request> kNone;

// Shorthand for the expected look-up request that carries the given text.
Request lookUp(std::string text) {
  return Request{RequestKind::kLookUp, std::move(text)};
}

// In this table a request comes only from exactly one --lookup or --selection, plus at most one
// non-empty dictionary option in either spelling and either order. A second request, a missing or
// empty value, --help, unknown or toolkit options, a bare word, "--" or text that is not UTF-8 all
// expect kNone. A value that looks like an option, such as "-d" after --lookup, is still taken as
// the text.
INSTANTIATE_TEST_SUITE_P(
    Table, RequestArgumentsTable,
    ::testing::Values(
        ArgumentsCase{"Nothing", {}, kNone},
        ArgumentsCase{"LookUp", {"--lookup", "cat"}, lookUp("cat")},
        ArgumentsCase{"LookUpWithEquals", {"--lookup=black cat"}, lookUp("black cat")},
        ArgumentsCase{"LookUpOfAnOptionLikeText", {"--lookup", "-d"}, lookUp("-d")},
        ArgumentsCase{"LookUpOfAnEmptyText", {"--lookup="}, lookUp("")},
        ArgumentsCase{"Selection", {"--selection"}, Request{RequestKind::kSelection, ""}},
        ArgumentsCase{"WithADictionary", {"-d", "/x", "--lookup", "cat"}, lookUp("cat")},
        ArgumentsCase{"WithADictionaryAfter",
                      {"--selection", "--dictionary", "/x"},
                      Request{RequestKind::kSelection, ""}},
        ArgumentsCase{
            "WithADictionaryEquals", {"--dictionary=/x", "--lookup", "cat"}, lookUp("cat")},
        ArgumentsCase{"UnicodeText", {"--lookup", "caf\xC3\xA9"}, lookUp("caf\xC3\xA9")},
        // Everything else goes to the window program, which knows every option and error.
        ArgumentsCase{"MissingText", {"--lookup"}, kNone},
        ArgumentsCase{"TwoRequests", {"--lookup", "cat", "--selection"}, kNone},
        ArgumentsCase{"TwoLookups", {"--lookup", "cat", "--lookup", "dog"}, kNone},
        ArgumentsCase{"TwoDictionaries", {"-d", "a", "-d", "b", "--selection"}, kNone},
        ArgumentsCase{"EmptyDictionary", {"-d", "", "--selection"}, kNone},
        ArgumentsCase{"EmptyDictionaryEquals", {"--dictionary=", "--selection"}, kNone},
        ArgumentsCase{"DictionaryWithoutFolder", {"--selection", "-d"}, kNone},
        ArgumentsCase{"Help", {"--lookup", "cat", "--help"}, kNone},
        ArgumentsCase{"UnknownOption", {"--bogus", "--selection"}, kNone},
        ArgumentsCase{"QtOption", {"-platform", "xcb", "--selection"}, kNone},
        ArgumentsCase{"PlainArgument", {"cat"}, kNone},
        ArgumentsCase{"EndOfOptions", {"--", "--selection"}, kNone},
        ArgumentsCase{"NotUtf8", {"--lookup", "caf\xE9"}, kNone}),
    testing::CaseName());

// Pins both sides of kMaxRequestText: a text of exactly that many bytes still becomes a look-up,
// while one byte more sends the whole command line to the window program.
TEST(RequestArguments, TextOverTheLimitGoesToTheWindowProgram) {
  const std::string limit(kMaxRequestText, 'a');
  const std::string over = limit + "a";
  const char* atLimit[] = {"zefirano", "--lookup", limit.c_str()};
  const char* overLimit[] = {"zefirano", "--lookup", over.c_str()};
  EXPECT_EQ(requestFromArguments(atLimit), lookUp(limit));
  EXPECT_EQ(requestFromArguments(overLimit), kNone);
}

}  // namespace
}  // namespace zefirano
