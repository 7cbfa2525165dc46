// SPDX-License-Identifier: GPL-3.0-or-later
// The requests that a new process hands to the running window, and their framing on the wire.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace zefirano {

// The longest text a request may carry, in bytes of UTF-8.
inline constexpr std::size_t kMaxRequestText = 64 * 1024;

// What the running window is asked to do.
enum class RequestKind : char {
  kLookUp = 'L',     // look the request's text up
  kSelection = 'S',  // look the desktop's selection up (the request carries no text)
};

// One request: its kind and, for lookUp, the text in UTF-8.
struct Request {
  RequestKind kind = RequestKind::kLookUp;
  std::string text;

  bool operator==(const Request&) const = default;
};

// The byte the window answers each request with.
inline constexpr char kRequestTaken = 'K';
inline constexpr char kRequestRefused = 'R';
// The byte the window sends, in place of any answer, to a connection it has no room for.
inline constexpr char kChannelBusy = 'B';

// Returns the frame of a request: "ZEF", the kind's letter, the text's length as 4 bytes big
// endian, the text. Throws std::length_error when the text is longer than kMaxRequestText.
std::string encodeRequest(const Request& request);

// Reads frames from a byte stream that arrives in pieces of any size, and keeps the requests in
// the order they came. The first fault (a frame that does not start with "ZEF", an unknown
// kind, a text longer than kMaxRequestText, text that is not UTF-8, a selection with text) stops
// it for good: the stream cannot be trusted past it. Between calls it keeps at most the bytes of
// the one frame still arriving.
class RequestDecoder {
 public:
  // Takes the next bytes of the stream. Returns false once the stream has a fault.
  bool feed(std::string_view bytes);

  // True when a complete request waits.
  bool hasRequest() const { return !requests_.empty(); }

  // Removes and returns the oldest complete request; call only when hasRequest().
  Request takeRequest();

  // The fault that stopped the decoder, empty while there is none.
  const std::string& fault() const { return fault_; }

 private:
  bool parseFrames();
  bool fail(std::string message);

  std::string buffer_;
  std::deque<Request> requests_;
  std::string fault_;
};

}  // namespace zefirano
