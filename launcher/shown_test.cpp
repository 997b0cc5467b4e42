// How an error line shows a user's text.
#include "launcher/shown.h"

#include <gtest/gtest.h>

#include <string>

namespace pc {
namespace {

TEST(ShownTest, ControlBytesAreEscapedAndLongTextIsCutAtSixtyColumns) {
  const std::string sixty(60, 'k');
  const struct {
    std::string text, shown;
  } cases[] = {
      {"esc", "esc"},
      {sixty, sixty},
      {sixty + "x", sixty + "..."},
      {std::string(1 << 20, 'k'), sixty + "..."},
      // The terminal's escapes, a tab, a line end, DEL and NUL.
      {"\x1b[2J\t\r\n\x7f" + std::string(1, '\0'), "\\x1B[2J\\x09\\x0D\\x0A\\x7F\\x00"},
      // UTF-8 as it is; bytes that are not UTF-8 escaped.
      {"r\xc3\xa9sum\xc3\xa9", "r\xc3\xa9sum\xc3\xa9"},
      {"\xff\xfe\xc3", "\\xFF\\xFE\\xC3"},
      // A cut falls between characters: an escape or a UTF-8 character
      // that would pass the 60 columns is left out whole.
      {std::string(58, 'k') + "\x01", std::string(58, 'k') + "..."},
      {std::string(59, 'k') + "\xc3\xa9\xc3\xa9", std::string(59, 'k') + "\xc3\xa9..."},
  };
  for (const auto& c : cases) EXPECT_EQ(Shown(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace pc
