// A user's text as an error line shows it: bytes that would act on the
// terminal (control bytes, and bytes that are not UTF-8) as \xNN, and at
// most 60 columns of it (an escape takes 4), then "...".
#pragma once

#include <string>

namespace pc {

std::string Shown(const std::string& text);

}  // namespace pc
