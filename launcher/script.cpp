/*
 * Turns script text into input events ordered by time. ParseScript cuts off comments, splits each
 * line into words and hands them to ParseLine, which reads the time through ParseWhen and appends
 * one event, or two for a tap. Parsing stops at the first bad line, whose reason is passed back as
 * a string and gets the line number put in front. Seconds and frame numbers both become whole
 * sub-clocks, so a script can mix them and still be sorted.
 */
#include "launcher/script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "launcher/shown.h"
#include "platform/clock.h"
#include "platform/keyboard.h"

namespace pc {

namespace {

constexpr int TAP_FRAMES = 3;

// The whole text has to be a number: in 1s, strtod stops at the s and the text is refused. NaN has
// to be refused here, because it would slip through the callers' range checks, where each
// comparison with it is false.
bool ParseNumber(const std::string& text, double* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  return *end == '\0' && std::isfinite(*value);
}

std::string Lower(std::string text) {
  // tolower is undefined for negative values other than EOF, which a plain char above 127 may be.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// One line's events (a tap gives two); false with `why` when it does not parse.
bool ParseLine(const std::vector<std::string>& words, uint64_t frame_period, std::vector<ScriptEvent>* out,
               std::string* why) {
  // Zeroed, so the fields an action does not use are 0 in its event.
  ScriptEvent e{};
  if (!ParseWhen(words[0], frame_period, &e.time)) {
    *why = "bad time '" + Shown(words[0]) + "'";
    return false;
  }
  if (words.size() < 2) {
    *why = "no action";
    return false;
  }
  const std::string& action = words[1];
  const size_t args = words.size() - 2;
  auto wrong_args = [&](const char* usage) {
    *why = std::string("expected '") + usage + "'";
    return false;
  };
  if (action == "down" || action == "up" || action == "tap") {
    if (args != 1) return wrong_args("down|up|tap KEY");
    if (!KeyByName(Lower(words[2]).c_str(), &e.code, &e.grey)) {
      *why = "unknown key '" + Shown(words[2]) + "'";
      return false;
    }
    e.action = action == "up" ? ScriptAction::KeyUp : ScriptAction::KeyDown;
    out->push_back(e);
    if (action == "tap") {
      e.action = ScriptAction::KeyUp;
      // The event is reused, so the release carries the code and grey flag of the press. For f10
      // it falls at frame 13.
      e.time += TAP_FRAMES * frame_period;
      out->push_back(e);
    }
    return true;
  }
  if (action == "stick") {
    double x = 0, y = 0;
    if (args != 2 || !ParseNumber(words[2], &x) || !ParseNumber(words[3], &y)) {
      return wrong_args("stick X Y");
    }
    if (x < -1 || x > 1 || y < -1 || y > 1) {
      *why = "stick position out of -1..1";
      return false;
    }
    e.action = ScriptAction::Stick;
    e.x = static_cast<int16_t>(std::lround(x * 1000));
    e.y = static_cast<int16_t>(std::lround(y * 1000));
    out->push_back(e);
    return true;
  }
  if (action == "button") {
    if (args != 2 || (words[3] != "down" && words[3] != "up")) {
      return wrong_args("button N down|up");
    }
    // The length test turns away 10 and -1, which leaves one digit to convert.
    if (words[2].size() != 1 || words[2][0] < '0' || words[2][0] > '3') {
      *why = "button number must be 0 to 3";
      return false;
    }
    e.action = words[3] == "down" ? ScriptAction::ButtonDown : ScriptAction::ButtonUp;
    e.code = static_cast<uint8_t>(words[2][0] - '0');
    out->push_back(e);
    return true;
  }
  if (action == "plug" || action == "unplug") {
    if (args != 0) return wrong_args(action.c_str());
    e.action = action == "plug" ? ScriptAction::Plug : ScriptAction::Unplug;
    out->push_back(e);
    return true;
  }
  *why = "unknown action '" + Shown(action) + "'";
  return false;
}

}  // namespace

bool ParseWhen(const std::string& text, uint64_t frame_period, uint64_t* time) {
  // A lone f goes on to ParseNumber, which refuses it.
  if (text.size() > 1 && text[0] == 'f') {
    const std::string digits = text.substr(1);
    // strtoull would take a sign, and would stop quietly at the x of f7x.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return false;
    }
    const unsigned long long frame = std::strtoull(digits.c_str(), nullptr, 10);
    // Dividing the limit avoids an overflow in the product below; frame_period must not be 0. A
    // number too big for strtoull comes back as its largest value and is refused here too.
    if (frame > NEVER / frame_period / 2) return false;
    *time = frame * frame_period;
    return true;
  }
  double seconds = 0;
  // Up to a year: far past any run, and exact in sub-clocks.
  if (!ParseNumber(text, &seconds) || seconds < 0 || seconds > 365.0 * 24 * 3600) return false;
  *time = static_cast<uint64_t>(std::llround(seconds * static_cast<double>(SUBCLOCKS_PER_SECOND)));
  return true;
}

bool ParseScript(const std::string& text, uint64_t frame_period, std::vector<ScriptEvent>* events, std::string* error) {
  // After a failure the list still holds the events read before the bad line, so it is only usable
  // when the result is true.
  events->clear();
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); number++) {
    line = line.substr(0, line.find('#'));
    std::istringstream split(line);
    std::vector<std::string> words;
    for (std::string w; split >> w;) words.push_back(w);
    // Blank and comment lines give no event but still count in the line number.
    if (words.empty()) continue;
    std::string why;
    if (!ParseLine(words, frame_period, events, &why)) {
      *error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    // Exactly the limit is accepted. As this runs after each line, the list passes it by two
    // events at most, from a tap.
    if (events->size() > MAX_SCRIPT_EVENTS) {
      *error = "line " + std::to_string(number) + ": more than " + std::to_string(MAX_SCRIPT_EVENTS) + " events";
      return false;
    }
  }
  // File order is not enough even for a script written in time order: a tap's release can fall
  // after the events of later lines.
  std::stable_sort(events->begin(), events->end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return true;
}

}  // namespace pc
