/*
 * Turns the command line and a set of environment variables into a filled PlayOptions, and builds
 * the help text from the same table. Parsing goes in two stages: the arguments are first collected
 * as name and value pairs, then the variables that no argument overrides are applied, then the
 * pairs in the order given. Each value passes through its table entry's setter, which checks it,
 * stores it and words the refusal. Checks that involve several options run last, when every
 * setting is known. A failure at any stage ends the parse with one message.
 */
#include "launcher/play_options.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "launcher/script.h"
#include "launcher/shown.h"
#include "platform/clock.h"

namespace pc {

namespace {

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The whole text must be a number within low and high, and value is written only then. For a scale
// from 1 to 16, "3x" fails because strtol stops at the x, and a number too long for a long comes
// back as the largest or smallest long, which the range refuses.
bool ParseInt(const std::string& text, int low, int high, int* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < low || v > high) return false;
  *value = static_cast<int>(v);
  return true;
}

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

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Each setting's check: false with `why` (one line) when the value is bad.
using Setter = bool (*)(const std::string& value, PlayOptions* o, std::string* why);

// Returns false so that a setter can give its reason and fail in one return statement.
bool Refuse(std::string* why, const std::string& text) {
  *why = text;
  return false;
}

bool SetRefresh(const std::string& value, PlayOptions* o, std::string* why) {
  if (value != "60" && value != "70") return Refuse(why, "refresh must be 60 or 70, not '" + Shown(value) + "'");
  o->refresh = value == "60" ? 60 : 70;
  return true;
}

bool SetScale(const std::string& value, PlayOptions* o, std::string* why) {
  if (ParseInt(value, 1, 16, &o->scale)) return true;
  return Refuse(why, "scale must be a whole number from 1 to 16, not '" + Shown(value) + "'");
}

bool SetSpeed(const std::string& value, PlayOptions* o, std::string* why) {
  char* end = nullptr;
  o->speed = std::strtod(value.c_str(), &end);
  // strtod gives 0 for text it cannot read, and the lower bound refuses that; "2x" fails because
  // reading stops at the x, and a NaN fails both comparisons. The bound also keeps the speed above
  // zero, as the machine's costs are divided by it.
  if (*end == '\0' && o->speed >= 0.01 && o->speed <= 1000) return true;
  return Refuse(why, "speed must be a number from 0.01 to 1000, not '" + Shown(value) + "'");
}

bool SetFlag(const char* name, const std::string& value, bool* flag, std::string* why) {
  if (ParseFlag(value, flag)) return true;
  return Refuse(why, std::string(name) + " must be 0 or 1, not '" + Shown(value) + "'");
}

// This flag and integer-scale have environment variables, so they read their value, where SetOn
// ignores it: PLAY_FULLSCREEN=0 means off, while a bare --fullscreen arrives here as "1".
bool SetFullscreen(const std::string& value, PlayOptions* o, std::string* why) {
  return SetFlag("fullscreen", value, &o->fullscreen, why);
}

bool SetIntegerScale(const std::string& value, PlayOptions* o, std::string* why) {
  return SetFlag("integer-scale", value, &o->integer_scale, why);
}

bool SetDrive(const std::string& value, PlayOptions* o, std::string* why) {
  // More than two characters are required, so "A=" without a directory is refused before the
  // substr below.
  const bool letter_ok =
      value.size() > 2 && value[1] == '=' && (value[0] == 'A' || value[0] == 'a' || value[0] == 'B' || value[0] == 'b');
  if (!letter_ok) return Refuse(why, "drive must be A=DIR or B=DIR, not '" + Shown(value) + "'");
  const std::string dir = value.substr(2);
  if (!IsDirectory(dir)) {
    return Refuse(why, "drive " + value.substr(0, 1) + ": no such directory '" + Shown(dir) + "'");
  }
  o->drive[(value[0] == 'A' || value[0] == 'a') ? 0 : 1] = dir;
  return true;
}

bool SetHandOff(const std::string& value, PlayOptions* o, std::string* why) {
  const std::string bad = "handoff must be 36 hex digits, not '" + Shown(value) + "'";
  // The exact length is checked first, so the loop can index two digits for each byte without
  // running past the end.
  if (value.size() != 2 * HANDOFF_SIZE) return Refuse(why, bad);
  for (int i = 0; i < HANDOFF_SIZE; i++) {
    const int high = HexDigit(value[2 * i]), low = HexDigit(value[2 * i + 1]);
    if (high < 0 || low < 0) return Refuse(why, bad);
    // The first digit of a pair is the high half: "3f" gives 3 << 4 | 15, which is 63.
    o->handoff[i] = static_cast<uint8_t>(high << 4 | low);
  }
  // Set only after every digit has passed, since this is what tells the launcher to write the
  // block.
  o->handoff_set = true;
  return true;
}

// Checks the form only, with a period of 1, and drops the result. What a time such as f750 means
// depends on the frame period, which a later --refresh can still change, so the options keep the
// text and the launcher parses it again with the real period.
bool CheckWhen(const char* name, const std::string& value, std::string* why) {
  uint64_t time = 0;
  if (ParseWhen(value, 1, &time)) return true;
  return Refuse(why, std::string(name) + " must be seconds (12.5) or a frame (f750), not '" + Shown(value) + "'");
}

bool SetShotAt(const std::string& value, PlayOptions* o, std::string* why) {
  if (!CheckWhen("shot-at", value, why)) return false;
  o->shot_at.push_back(value);
  return true;
}

bool SetUntil(const std::string& value, PlayOptions* o, std::string* why) {
  if (!CheckWhen("until", value, why)) return false;
  o->until = value;
  return true;
}

bool SetProgram(const std::string& value, PlayOptions* o, std::string* why) {
  // Always NAME.exe on drive A: a drive, a directory or another
  // extension would start some other program than the one named.
  if (value.find_first_of(":/\\.") != std::string::npos) {
    return Refuse(why,
                  "program must be a NAME without drive, directory or extension (it starts NAME.exe on "
                  "drive A), not '" +
                      Shown(value) + "'");
  }
  o->program = value;
  return true;
}

// The options that keep their value as it is written, and the flags.
template <std::string PlayOptions::*field>
bool SetText(const std::string& value, PlayOptions* o, std::string*) {
  o->*field = value;
  return true;
}

// The member is a template argument, so each instance is a plain function that fits Setter and can
// stand in the constexpr table. The value is ignored: being named is enough to turn the flag on,
// and nothing here turns it off.
template <bool PlayOptions::*field>
bool SetOn(const std::string&, PlayOptions* o, std::string*) {
  o->*field = true;
  return true;
}

// Every option: its name, its value as --help shows it (null: a flag), its
// environment variable (null: none) with what goes before the variable's
// value, its setter and its help. The parsing, the variables and --help all
// come from here.
struct Option {
  const char* name;
  const char* value;
  const char* variable;
  // Lets a variable hold less than the option does: PLAY_DRIVE_A=/games becomes "A=/games", the
  // form SetDrive expects.
  const char* variable_prefix;
  Setter set;
  const char* help;
};

constexpr Option OPTIONS[] = {
    {"help", nullptr, nullptr, "", SetOn<&PlayOptions::help>, "this text"},
    {"headless", nullptr, nullptr, "", SetOn<&PlayOptions::headless>,
     "no window: input from --script, output to captures"},
    {"program", "NAME", nullptr, "", SetProgram, "the program to start (NAME.exe on drive A; default runner)"},
    {"drive", "A=DIR", "PLAY_DRIVE_A", "A=", SetDrive, "the directory of drive A (default: the build's disk1/)"},
    {"drive", "B=DIR", "PLAY_DRIVE_B", "B=", SetDrive, "the directory of drive B (default: the build's disk2/)"},
    {"refresh", "60|70", "PLAY_REFRESH", "", SetRefresh, "frames a second of the display (default 60)"},
    {"script", "FILE", nullptr, "", SetText<&PlayOptions::script>, "timed input events"},
    {"shots", "DIR", nullptr, "", SetText<&PlayOptions::shots>,
     "directory of screenshots (frame-NNNNNN.png; one at exit)"},
    {"shot-at", "T", nullptr, "", SetShotAt, "a screenshot of the frame that contains T (repeatable)"},
    {"shot-every-frame", nullptr, nullptr, "", SetOn<&PlayOptions::shot_every_frame>, "a screenshot of every frame"},
    {"wav", "FILE", nullptr, "", SetText<&PlayOptions::wav>, "the speaker as 16-bit mono WAV, 44100 Hz"},
    {"trace", "FILE", nullptr, "", SetText<&PlayOptions::trace>,
     "program starts and ends (a killed one: code=256+signal)"},
    {"frame-digests", "FILE", nullptr, "", SetText<&PlayOptions::frame_digests>,
     "a line per frame whose picture changed: the frame, its digest"},
    {"handoff", "HEX", nullptr, "", SetHandOff, "36 hex digits written to the hand-off block first"},
    {"until", "T", nullptr, "", SetUntil, "stop after T of virtual time (exit code 124)"},
    {"scale", "N", "PLAY_SCALE", "", SetScale, "window size in multiples of 320 x 240, at most the screen (default 3)"},
    {"fullscreen", nullptr, "PLAY_FULLSCREEN", "", SetFullscreen, "start in fullscreen; Alt+Enter toggles"},
    {"integer-scale", nullptr, "PLAY_INTEGER_SCALE", "", SetIntegerScale, "whole-number pixel sizes only"},
    {"speed", "F", "PLAY_SPEED", "", SetSpeed, "machine speed as a multiple of the period machine"},
};

// The two drive entries share a name and the first is returned for both. This works because they
// have the same setter and both take a value; entries that share a name must keep to that.
const Option* Find(const std::string& name) {
  for (const Option& option : OPTIONS) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

// An option from the command line, as written.
struct Given {
  // The name is the table's, without dashes, so -h is held as "help"; a flag's value is "1".
  std::string name, value;
};

// What a setting sets: the drive options each set one drive.
std::string SettingKey(const std::string& name, const std::string& value) {
  // The letter is upper-cased so that spellings meet: "a=/x" from the command line and "A=/y"
  // built from PLAY_DRIVE_A both give "driveA", while a B drive gives "driveB" and overrides
  // nothing of A's.
  if (name != "drive" || value.empty()) return name;
  return name + static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
}

// Two captures named by different paths may still be one file (a link,
// "./x" and "x"); a device such as /dev/null takes both without harm.
bool OneFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0) {
    // Device and inode together identify a file whatever path leads to it.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino && !S_ISCHR(sa.st_mode);
  }
  std::error_code ea, eb;
  const std::filesystem::path ca = std::filesystem::weakly_canonical(a, ea);
  const std::filesystem::path cb = std::filesystem::weakly_canonical(b, eb);
  // When either path cannot be resolved, only the same spelling counts as one file.
  return ea || eb ? a == b : ca == cb;
}

// Captures written to one file would garble each other.
bool CapturesApart(const PlayOptions& o, std::string* error) {
  const struct {
    const char* option;
    const std::string& path;
  } captures[] = {{"--shots", o.shots}, {"--wav", o.wav}, {"--trace", o.trace}, {"--frame-digests", o.frame_digests}};
  for (size_t i = 0; i < std::size(captures); i++) {
    // Starting at i + 1 compares each pair once and never a capture with itself. An empty path is
    // a capture not asked for.
    for (size_t j = i + 1; j < std::size(captures); j++) {
      if (captures[i].path.empty() || captures[j].path.empty()) continue;
      if (!OneFile(captures[i].path, captures[j].path)) continue;
      *error = std::string(captures[i].option) + " and " + captures[j].option + " name one file, '" +
               Shown(captures[j].path) + "': give each its own";
      return false;
    }
  }
  return true;
}

}  // namespace

// Resets the options before anything else. On false, error holds the message and the options may
// be partly filled, so the caller must not use them.
bool ParsePlayOptions(const std::vector<std::string>& args, const EnvLookup& env, PlayOptions* o, std::string* error) {
  *o = PlayOptions{};
  // The command line is read first: a variable that an option overrides is
  // not looked at, so a bad one cannot stop the run.
  std::vector<Given> given;
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& arg = args[i];
    const Option* option = arg.rfind("--", 0) == 0 ? Find(arg.substr(2)) : arg == "-h" ? Find("help") : nullptr;
    if (option && !option->value) {
      given.push_back({option->name, "1"});
    } else if (option) {
      // Empty values are refused because an empty text in PlayOptions means that the option was
      // not given. The next argument is taken as the value even if it begins with a dash.
      if (i + 1 == args.size() || args[i + 1].empty()) {
        *error = arg + " needs a value";
        return false;
      }
      given.push_back({option->name, args[i + 1]});
      i++;
    } else if (arg.rfind("-", 0) == 0) {
      *error = "unknown option '" + Shown(arg) + "' (see --help)";
      return false;
    } else {
      *error = "unexpected argument '" + Shown(arg) + "' (the programs take none; see --help)";
      return false;
    }
  }
  std::string why;
  for (const Option& v : OPTIONS) {
    const char* value = v.variable ? env(v.variable) : nullptr;
    // A variable set to nothing counts as unset.
    if (!value || !*value) continue;
    const std::string setting = std::string(v.variable_prefix) + value;
    const bool overridden = std::any_of(given.begin(), given.end(), [&](const Given& g) {
      return SettingKey(g.name, g.value) == SettingKey(v.name, setting);
    });
    if (!overridden && !v.set(setting, o, &why)) {
      *error = std::string(v.variable) + ": " + why;
      return false;
    }
  }
  // Later pairs overwrite earlier ones, so the last --scale wins, while --shot-at adds to its
  // list. Find cannot return null here, since every name came from the table.
  for (const Given& g : given) {
    if (!Find(g.name)->set(g.value, o, &why)) {
      *error = why;
      return false;
    }
  }
  // Waits until all settings are in, so --shots may come before or after the options that need it.
  if (o->shots.empty() && (o->shot_every_frame || !o->shot_at.empty())) {
    *error = "--shot-at and --shot-every-frame need --shots DIR";
    return false;
  }
  return CapturesApart(*o, error);
}

const char* PlayUsage() {
  // Built on the first call and kept for the life of the program, so the returned pointer stays
  // valid.
  static const std::string usage = [] {
    std::string text = "usage: play [options]\n";
    for (const Option& option : OPTIONS) {
      std::string left = std::string("  --") + option.name + (option.value ? std::string(" ") + option.value : "");
      // Pads the left part to 25 characters to line up the help; "  --headless" has 12 and gets 13
      // spaces. A part of 25 or more still gets one space.
      left.resize(std::max<size_t>(left.size() + 1, 25), ' ');
      text += left + option.help + (option.variable ? std::string(" (") + option.variable + ")" : "") + "\n";
    }
    return text + "T is seconds (12.5) or a frame number (f750).\n";
  }();
  return usage.c_str();
}

}  // namespace pc
