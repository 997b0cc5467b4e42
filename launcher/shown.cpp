/*
 * Walks the text once, copying printable ASCII and whole UTF-8 sequences, escaping other bytes,
 * and stopping before the piece that would pass the limit.
 */
#include "launcher/shown.h"

#include <algorithm>
#include <cstdio>

namespace pc {

namespace {

constexpr size_t SHOWN_LIMIT = 60;

// The length of the UTF-8 sequence at `at`, 0 when there is none.
size_t Utf8Length(const std::string& text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length = 0;
  // C0 and C1 could only begin overlong forms, and F5 upward lies beyond U+10FFFF, so none of them
  // counts as a lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 0;
  }
  // A sequence cut off by the end counts as none, which also keeps the loop below inside the text.
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; i++) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

std::string Shown(const std::string& text) {
  std::string shown;
  size_t columns = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = c >= 0x80 ? Utf8Length(text, i) : 0;
    const bool plain = (c >= 0x20 && c < 0x7F) || length > 0;
    const size_t width = plain ? 1 : 4;
    if (columns + width > SHOWN_LIMIT) return shown + "...";
    columns += width;
    if (plain) {
      // ASCII has length 0 here but still takes one byte.
      shown.append(text, i, std::max<size_t>(length, 1));
      i += std::max<size_t>(length, 1);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown += escaped;
      i++;
    }
  }
  return shown;
}

}  // namespace pc
