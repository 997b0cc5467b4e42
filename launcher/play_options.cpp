/*
 * Turns environment variables and command-line words into one PlayOptions. Values from both
 * sources go through Set, which picks the check by option name, so a variable and its option obey
 * the same ranges and give the same messages. The variables are applied first and the arguments
 * after them, so the later write wins, except for shot times, which add up. The first failure ends
 * the parse with one line of text, and the struct then holds what was set before it.
 */
#include "launcher/play_options.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>

#include "launcher/script.h"
#include "platform/clock.h"

namespace pc {

namespace {

// stat follows links, so a link to a directory counts as one. A missing path and one that cannot
// be examined both give false.
bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The whole text must be a number: "12x" leaves end at the x and is refused. On failure *value
// keeps its old content.
bool ParseInt(const std::string& text, int low, int high, int* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // A number too large for long needs no errno check: strtol clamps it to the limit of long, which
  // the range test then refuses.
  if (*end != '\0' || v < low || v > high) return false;
  *value = static_cast<int>(v);
  return true;
}

// Words match in lower case only, and the empty text counts as off. False means the text is
// neither on nor off, not that the flag is off.
bool ParseFlag(const std::string& text, bool* value) {
  if (text == "1" || text == "yes" || text == "on" || text == "true") {
    *value = true;
    return true;
  }
  if (text == "0" || text == "no" || text == "off" || text == "false" || text.empty()) {
    *value = false;
    return true;
  }
  return false;
}

// -1 marks a character that is no digit, so callers must test the sign before they shift the
// result.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// These options take the next argument as their value. "fullscreen" and "integer-scale" are left
// out because they are bare switches on the command line and get a value only from a variable. A
// new name in Set that takes a value must be added here too, or the command line calls it unknown.
constexpr const char* VALUE_OPTIONS[] = {"program", "drive", "refresh", "script", "shots",
                                         "shot-at", "wav", "trace", "handoff", "until",
                                         "scale", "speed", "frame-digests"};

bool TakesValue(const std::string& name) {
  for (const char* known : VALUE_OPTIONS) {
    if (name == known) return true;
  }
  return false;
}

// One setting by name, from an option's value or a variable.
bool Set(const std::string& name, const std::string& value, PlayOptions* o, std::string* why) {
  if (value.empty() && TakesValue(name)) {
    *why = "--" + name + " needs a value";
    return false;
  }
  if (name == "refresh") {
    if (value != "60" && value != "70") {
      *why = "refresh must be 60 or 70, not '" + value + "'";
      return false;
    }
    o->refresh = value == "60" ? 60 : 70;
  } else if (name == "scale") {
    if (!ParseInt(value, 1, 16, &o->scale)) {
      *why = "scale must be a whole number from 1 to 16, not '" + value + "'";
      return false;
    }
  } else if (name == "speed") {
    char* end = nullptr;
    o->speed = std::strtod(value.c_str(), &end);
    // The range test is written as a negation so that "nan" is refused: strtod accepts it, and
    // both comparisons with it are false.
    if (value.empty() || *end != '\0' || !(o->speed >= 0.01 && o->speed <= 1000)) {
      *why = "speed must be a number from 0.01 to 1000, not '" + value + "'";
      return false;
    }
  } else if (name == "fullscreen" || name == "integer-scale") {
    bool flag = false;
    if (!ParseFlag(value, &flag)) {
      *why = name + " must be 0 or 1, not '" + value + "'";
      return false;
    }
    (name == "fullscreen" ? o->fullscreen : o->integer_scale) = flag;
  } else if (name == "drive") {
    // The size test comes first, so the characters at 0 and 1 exist and at least one character of
    // path follows the "=".
    const bool letter_ok = value.size() > 2 && value[1] == '=' &&
                           (value[0] == 'A' || value[0] == 'a' || value[0] == 'B' || value[0] == 'b');
    if (!letter_ok) {
      *why = "drive must be A=DIR or B=DIR, not '" + value + "'";
      return false;
    }
    const std::string dir = value.substr(2);
    if (!IsDirectory(dir)) {
      *why = "drive " + value.substr(0, 1) + ": no such directory '" + dir + "'";
      return false;
    }
    // Index 0 is drive A and 1 is drive B. A repeated drive replaces the earlier directory.
    o->drive[(value[0] == 'A' || value[0] == 'a') ? 0 : 1] = dir;
  } else if (name == "handoff") {
    // The exact length keeps value[2 * i + 1] inside the string for each byte below.
    if (value.size() != 2 * HANDOFF_SIZE) {
      *why = "handoff must be 36 hex digits, not '" + value + "'";
      return false;
    }
    for (int i = 0; i < HANDOFF_SIZE; i++) {
      const int high = HexDigit(value[2 * i]), low = HexDigit(value[2 * i + 1]);
      if (high < 0 || low < 0) {
        *why = "handoff must be 36 hex digits, not '" + value + "'";
        return false;
      }
      // The first digit is the high half: "aB" gives 10 << 4 | 11 = 0xAB.
      o->handoff[i] = static_cast<uint8_t>(high << 4 | low);
    }
    o->handoff_set = true;
  } else if (name == "shot-at" || name == "until") {
    uint64_t time = 0;
    // Only the form is checked here, with a dummy frame period of 1, and the time is dropped. The
    // text is kept instead, because the time of a frame number depends on the frame period, and a
    // later --refresh may still change the frame rate.
    if (!ParseWhen(value, 1, &time)) {
      *why = name + " must be seconds (12.5) or a frame (f750), not '" + value + "'";
      return false;
    }
    if (name == "until") {
      o->until = value;
    } else {
      o->shot_at.push_back(value);
    }
  } else if (name == "program") {
    o->program = value;
  } else if (name == "script") {
    o->script = value;
  } else if (name == "shots") {
    o->shots = value;
  } else if (name == "wav") {
    o->wav = value;
  } else if (name == "trace") {
    o->trace = value;
  } else if (name == "frame-digests") {
    o->frame_digests = value;
  } else {
    *why = "unknown option '--" + name + "'";
    return false;
  }
  return true;
}

// The settings that also come from the environment.
struct Variable {
  const char* env;
  const char* name;
  const char* prefix;  // put before the value (the drive's letter)
};
// Both drive rows lead to the same setting and differ in the prefix: PLAY_DRIVE_B=/games reaches
// Set as "B=/games".
constexpr Variable VARIABLES[] = {
    {"PLAY_SCALE", "scale", ""},           {"PLAY_FULLSCREEN", "fullscreen", ""},
    {"PLAY_INTEGER_SCALE", "integer-scale", ""}, {"PLAY_SPEED", "speed", ""},
    {"PLAY_REFRESH", "refresh", ""},       {"PLAY_DRIVE_A", "drive", "A="},
    {"PLAY_DRIVE_B", "drive", "B="},
};

}  // namespace

bool ParsePlayOptions(const std::vector<std::string>& args, const EnvLookup& env,
                      PlayOptions* o, std::string* error) {
  *o = PlayOptions{};
  std::string why;
  for (const Variable& v : VARIABLES) {
    const char* value = env(v.env);
    // An empty variable counts as unset. The message starts with the variable's name, since the
    // user typed no option.
    if (value && *value && !Set(v.name, std::string(v.prefix) + value, o, &why)) {
      *error = std::string(v.env) + ": " + why;
      return false;
    }
  }
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& arg = args[i];
    // Help only sets a flag and the parse goes on, so a bad argument after it still fails.
    if (arg == "--help" || arg == "-h") {
      o->help = true;
    } else if (arg == "--headless") {
      o->headless = true;
    } else if (arg == "--shot-every-frame") {
      o->shot_every_frame = true;
    } else if (arg == "--fullscreen") {
      o->fullscreen = true;
    } else if (arg == "--integer-scale") {
      o->integer_scale = true;
    } else if (arg.rfind("--", 0) == 0 && TakesValue(arg.substr(2))) {
      const std::string name = arg.substr(2);
      if (i + 1 == args.size()) {
        *error = arg + " needs a value";
        return false;
      }
      // The next word is taken as it stands, even when it starts with dashes.
      if (!Set(name, args[++i], o, &why)) {
        *error = why;
        return false;
      }
    } else if (arg.rfind("-", 0) == 0) {
      *error = "unknown option '" + arg + "' (see --help)";
      return false;
    } else {
      *error = "unexpected argument '" + arg + "' (the programs take none; see --help)";
      return false;
    }
  }
  // Checked after the loop, so --shots may stand before or after the options that need it.
  if (o->shots.empty() && (o->shot_every_frame || !o->shot_at.empty())) {
    *error = "--shot-at and --shot-every-frame need --shots DIR";
    return false;
  }
  return true;
}

// The defaults named in this text repeat the initial values in PlayOptions (refresh 60, scale 3,
// program runner), so change both together. The result is a literal: it stays valid and must not
// be freed.
const char* PlayUsage() {
  return "usage: play [options]\n"
         "  --headless             no window: input from --script, output to captures\n"
         "  --program NAME         the program to start (NAME.exe on drive A; default runner)\n"
         "  --drive A=DIR          the directory of drive A (default: the build's disk1/)\n"
         "  --drive B=DIR          the directory of drive B (default: the build's disk2/)\n"
         "  --refresh 60|70        frames a second of the display (default 60)\n"
         "  --script FILE          timed input events\n"
         "  --shots DIR            directory of screenshots (frame-NNNNNN.png; one at exit)\n"
         "  --shot-at T            a screenshot of the frame that contains T (repeatable)\n"
         "  --shot-every-frame     a screenshot of every frame\n"
         "  --wav FILE             the speaker as 16-bit mono WAV, 44100 Hz\n"
         "  --trace FILE           a trace of program starts, ends and DOS calls\n"
         "  --frame-digests FILE   a line per frame whose picture changed: the frame, its digest\n"
         "  --handoff HEX          36 hex digits written to the hand-off block first\n"
         "  --until T              stop after T of virtual time (exit code 124)\n"
         "  --scale N              window size in multiples of 320 x 240 (PLAY_SCALE, default 3)\n"
         "  --fullscreen           start in fullscreen; Alt+Enter toggles (PLAY_FULLSCREEN)\n"
         "  --integer-scale        whole-number pixel sizes only (PLAY_INTEGER_SCALE)\n"
         "  --speed F              machine speed as a multiple of the period machine (PLAY_SPEED)\n"
         "T is seconds (12.5) or a frame number (f750).\n";
}

}  // namespace pc
