// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel/requestframe.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "text/windows1252.h"

namespace zefirano {

namespace {

constexpr std::string_view kMagic = "ZEF";
constexpr std::size_t kHeaderSize = 8;  // magic, kind, length

}  // namespace

std::string encodeRequest(const Request& request) {
  if (request.text.size() > kMaxRequestText) {
    throw std::length_error("the text is longer than 65536 bytes");
  }
  // The text is at most 65536 bytes here, so it fits 32 bits; "cat" gives the length bytes 00 00
  // 00 03 and an 11-byte frame.
  const auto length = static_cast<std::uint32_t>(request.text.size());
  std::string frame(kMagic);
  frame += static_cast<char>(request.kind);
  for (int shift = 24; shift >= 0; shift -= 8) {
    frame += static_cast<char>((length >> shift) & 0xFF);
  }
  frame += request.text;
  return frame;
}

bool RequestDecoder::feed(std::string_view bytes) {
  // Once faulted, bytes are dropped unbuffered, so a bad stream cannot grow memory.
  if (!fault_.empty()) return false;
  buffer_.append(bytes);
  return parseFrames();
}

Request RequestDecoder::takeRequest() {
  Request oldest = std::move(requests_.front());
  requests_.pop_front();
  return oldest;
}

bool RequestDecoder::parseFrames() {
  // Counts the bytes of whole frames already read; they are erased once, after the loop.
  std::size_t at = 0;
  while (true) {
    const std::string_view rest = std::string_view(buffer_).substr(at);
    // A wrong start is refused as soon as its first differing byte has come.
    const std::size_t seen = std::min(rest.size(), kMagic.size());
    // With "Z" alone it waits for more bytes; "ZX" fails at once.
    if (rest.substr(0, seen) != kMagic.substr(0, seen)) return fail("malformed request");
    if (rest.size() < kHeaderSize) break;
    const auto kind = static_cast<RequestKind>(rest[3]);
    if (kind != RequestKind::kLookUp && kind != RequestKind::kSelection) {
      return fail("malformed request");
    }
    std::size_t length = 0;
    for (std::size_t i = 4; i < kHeaderSize; ++i) {
      length = (length << 8) | static_cast<unsigned char>(rest[i]);
    }
    // Checked before the text arrives, so a too-large length is refused without buffering its
    // bytes.
    if (length > kMaxRequestText) return fail("request longer than 65536 bytes");
    if (kind == RequestKind::kSelection && length != 0) return fail("malformed request");
    // An unfinished text waits; the buffer keeps this frame from its magic on.
    if (rest.size() < kHeaderSize + length) break;
    std::string text(rest.substr(kHeaderSize, length));
    if (!isUtf8(text)) return fail("malformed request");
    requests_.push_back(Request{kind, std::move(text)});
    at += kHeaderSize + length;
  }
  buffer_.erase(0, at);
  return true;
}

bool RequestDecoder::fail(std::string message) {
  fault_ = std::move(message);
  buffer_.clear();
  // Frees the memory of a buffer that may have held most of a large frame.
  buffer_.shrink_to_fit();
  return false;
}

}  // namespace zefirano
