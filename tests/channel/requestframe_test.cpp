// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel/requestframe.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/casename.h"

namespace zefirano {
namespace {

// Builds a frame header by hand, apart from encodeRequest: the bytes "ZEF", the kind byte, then
// the length in four bytes with the most significant first. For example, header('L', 300) gives
// "ZEFL" followed by 0x00, 0x00, 0x01, 0x2C.
std::string header(char kind, std::uint32_t length) {
  std::string frame = "ZEF";
  frame += kind;
  // Shifts of 24, 16, 8 and 0 take the bytes from high to low, so the length is big-endian
  // whatever the host's byte order.
  for (int shift = 24; shift >= 0; shift -= 8) frame += static_cast<char>((length >> shift) & 0xFF);
  return frame;
}

// Takes every request the decoder holds at this moment, in the order it hands them out.
std::vector<Request> drain(RequestDecoder& decoder) {
  std::vector<Request> requests;
  while (decoder.hasRequest()) requests.push_back(decoder.takeRequest());
  return requests;
}

// A selection carries no text, so its frame is the header alone with length zero. The 300-byte
// text checks that the length uses more than its lowest byte.
TEST(RequestFrame, EncodesKindLengthAndText) {
  EXPECT_EQ(encodeRequest({RequestKind::kLookUp, "cat"}), header('L', 3) + "cat");
  EXPECT_EQ(encodeRequest({RequestKind::kSelection, ""}), header('S', 0));
  EXPECT_EQ(encodeRequest({RequestKind::kLookUp, std::string(300, 'a')}),
            header('L', 300) + std::string(300, 'a'));
}

// The limit is checked from both ends: the decoder accepts a frame whose text is exactly
// kMaxRequestText bytes, while encodeRequest throws std::length_error for one byte more instead of
// producing a frame.
TEST(RequestFrame, TextAtTheLimitIsSentAndOneByteMoreIsNot) {
  const std::string limit(kMaxRequestText, 'a');
  RequestDecoder decoder;
  ASSERT_TRUE(decoder.feed(encodeRequest({RequestKind::kLookUp, limit})));
  ASSERT_TRUE(decoder.hasRequest());
  EXPECT_EQ(decoder.takeRequest().text, limit);
  EXPECT_THROW(encodeRequest({RequestKind::kLookUp, limit + "a"}), std::length_error);
}

// Every way of cutting a stream of three requests into pieces gives the same three requests, in
// the order they were sent.
class RequestDecoderChunks : public ::testing::TestWithParam<std::size_t> {};

TEST_P(RequestDecoderChunks, KeepsTheOrderWhateverThePieces) {
  // A selection and an empty look-up sit among ordinary texts, so frames without payload bytes are
  // also cut at every piece size.
  const std::vector<Request> sent = {{RequestKind::kLookUp, "cat"},
                                     {RequestKind::kSelection, ""},
                                     {RequestKind::kLookUp, "caf\xC3\xA9 au lait"},
                                     {RequestKind::kLookUp, ""}};
  std::string stream;
  for (const Request& request : sent) stream += encodeRequest(request);
  RequestDecoder decoder;
  std::vector<Request> received;
  // The last piece may be shorter than the parameter; substr clamps it to the end of the stream.
  for (std::size_t at = 0; at < stream.size(); at += GetParam()) {
    ASSERT_TRUE(decoder.feed(std::string_view(stream).substr(at, GetParam())));
    // Draining after every piece checks that a request comes out as soon as its frame is whole,
    // not only at the end of the stream.
    for (Request& request : drain(decoder)) received.push_back(std::move(request));
  }
  EXPECT_EQ(received, sent);
  // An empty fault string means the decoder found no error anywhere in the stream.
  EXPECT_EQ(decoder.fault(), "");
}

// Sizes 1 to 3 split even the magic bytes, 7 to 9 fall around the end of the 8-byte header, and
// 1000 feeds the whole stream at once.
INSTANTIATE_TEST_SUITE_P(PieceSizes, RequestDecoderChunks,
                         ::testing::Values(1, 2, 3, 7, 8, 9, 1000));

TEST(RequestDecoder, WaitsForTheRestOfAFrame) {
  RequestDecoder decoder;
  const std::string frame = encodeRequest({RequestKind::kLookUp, "dog"});
  // Every byte but the last is accepted without a fault, yet no request comes out until the final
  // byte arrives.
  ASSERT_TRUE(decoder.feed(frame.substr(0, frame.size() - 1)));
  EXPECT_FALSE(decoder.hasRequest());
  ASSERT_TRUE(decoder.feed(frame.substr(frame.size() - 1)));
  ASSERT_TRUE(decoder.hasRequest());
  EXPECT_EQ(decoder.takeRequest().text, "dog");
}

// One row of the fault table: the bytes fed after a good frame, and the exact fault text the
// decoder must then report.
struct FaultCase {
  const char* name;
  std::string stream;
  std::string fault;
};

class RequestDecoderFaults : public ::testing::TestWithParam<FaultCase> {};

// A fault is found as soon as its bytes have come, never after waiting for a length's worth of
// bytes that a wrong header announced; requests before it are kept.
TEST_P(RequestDecoderFaults, RefusesTheStreamAtItsFirstFault) {
  // A good frame goes first, so each row also checks that requests decoded before the fault
  // survive it.
  const std::string good = encodeRequest({RequestKind::kLookUp, "cat"});
  RequestDecoder decoder;
  EXPECT_TRUE(decoder.feed(good));
  EXPECT_FALSE(decoder.feed(GetParam().stream));
  EXPECT_EQ(decoder.fault(), GetParam().fault);
  ASSERT_TRUE(decoder.hasRequest());
  EXPECT_EQ(decoder.takeRequest().text, "cat");
  EXPECT_FALSE(decoder.hasRequest());
  // Nothing more is taken from a stream once it has failed, not even a good frame.
  EXPECT_FALSE(decoder.feed(good));
  EXPECT_FALSE(decoder.hasRequest());
}

// The oversize rows send a header with no payload after it, so the length must be judged from the
// header alone. Kinds other than the upper-case letters, a selection that announces text, and text
// that is not valid UTF-8 are all reported as malformed.
INSTANTIATE_TEST_SUITE_P(
    Table, RequestDecoderFaults,
    ::testing::Values(FaultCase{"WrongFirstByte", "X", "malformed request"},
                      FaultCase{"WrongMagic", "ZEG", "malformed request"},
                      FaultCase{"HttpRequest", "GET / HTTP/1.0\r\n\r\n", "malformed request"},
                      FaultCase{"UnknownKind", header('Q', 0), "malformed request"},
                      FaultCase{"LowerCaseKind", header('l', 3) + "cat", "malformed request"},
                      FaultCase{"SelectionWithText", header('S', 3) + "cat", "malformed request"},
                      FaultCase{"OneByteOverTheLimit", header('L', kMaxRequestText + 1),
                                "request longer than 65536 bytes"},
                      FaultCase{"HugeLength", header('L', 0xFFFFFFFF),
                                "request longer than 65536 bytes"},
                      FaultCase{"CutUtf8", header('L', 4) + "caf\xC3", "malformed request"},
                      FaultCase{"Latin1Text", header('L', 4) + "caf\xE9", "malformed request"},
                      FaultCase{"OverlongUtf8", header('L', 2) + "\xC0\xAF", "malformed request"}),
    testing::CaseName());

TEST(RequestDecoder, GarbageAfterAGoodFrameKeepsTheFrameBeforeIt) {
  RequestDecoder decoder;
  // The good frame and the garbage arrive in one feed. The feed returns false, yet the frame ahead
  // of the garbage is still handed out.
  EXPECT_FALSE(decoder.feed(encodeRequest({RequestKind::kLookUp, "dog"}) + "garbage"));
  const std::vector<Request> received = drain(decoder);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].text, "dog");
}

TEST(RequestDecoder, TextMayHoldAnyUnicodeCharacterAndNul) {
  // The text has a length prefix, so a NUL byte, characters outside ASCII and CR LF all pass
  // through unchanged. std::string("a\0b", 3) keeps the NUL, which a plain literal would cut off.
  const std::string text = std::string("a\0b", 3) + "\xE2\x80\x99\xF0\x9F\x98\x80\r\n";
  RequestDecoder decoder;
  ASSERT_TRUE(decoder.feed(encodeRequest({RequestKind::kLookUp, text})));
  EXPECT_EQ(decoder.takeRequest().text, text);
}

}  // namespace
}  // namespace zefirano
