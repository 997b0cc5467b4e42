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
      *why = "refresh must be 60 or 70, not '" + Shown(value) + "'";
      return false;
    }
    o->refresh = value == "60" ? 60 : 70;
  } else if (name == "scale") {
    if (!ParseInt(value, 1, 16, &o->scale)) {
      *why = "scale must be a whole number from 1 to 16, not '" + Shown(value) + "'";
      return false;
    }
  } else if (name == "speed") {
    char* end = nullptr;
    o->speed = std::strtod(value.c_str(), &end);
    if (value.empty() || *end != '\0' || !(o->speed >= 0.01 && o->speed <= 1000)) {
      *why = "speed must be a number from 0.01 to 1000, not '" + Shown(value) + "'";
      return false;
    }
  } else if (name == "fullscreen" || name == "integer-scale") {
    bool flag = false;
    if (!ParseFlag(value, &flag)) {
      *why = name + " must be 0 or 1, not '" + Shown(value) + "'";
      return false;
    }
    (name == "fullscreen" ? o->fullscreen : o->integer_scale) = flag;
  } else if (name == "drive") {
    const bool letter_ok = value.size() > 2 && value[1] == '=' &&
                           (value[0] == 'A' || value[0] == 'a' || value[0] == 'B' || value[0] == 'b');
    if (!letter_ok) {
      *why = "drive must be A=DIR or B=DIR, not '" + Shown(value) + "'";
      return false;
    }
    const std::string dir = value.substr(2);
    if (!IsDirectory(dir)) {
      *why = "drive " + value.substr(0, 1) + ": no such directory '" + Shown(dir) + "'";
      return false;
    }
    o->drive[(value[0] == 'A' || value[0] == 'a') ? 0 : 1] = dir;
  } else if (name == "handoff") {
    if (value.size() != 2 * HANDOFF_SIZE) {
      *why = "handoff must be 36 hex digits, not '" + Shown(value) + "'";
      return false;
    }
    for (int i = 0; i < HANDOFF_SIZE; i++) {
      const int high = HexDigit(value[2 * i]), low = HexDigit(value[2 * i + 1]);
      if (high < 0 || low < 0) {
        *why = "handoff must be 36 hex digits, not '" + Shown(value) + "'";
        return false;
      }
      o->handoff[i] = static_cast<uint8_t>(high << 4 | low);
    }
    o->handoff_set = true;
  } else if (name == "shot-at" || name == "until") {
    uint64_t time = 0;
    if (!ParseWhen(value, 1, &time)) {
      *why = name + " must be seconds (12.5) or a frame (f750), not '" + Shown(value) + "'";
      return false;
    }
    if (name == "until") {
      o->until = value;
    } else {
      o->shot_at.push_back(value);
    }
  } else if (name == "program") {
    // Always NAME.exe on drive A: a drive, a directory or another
    // extension would start some other program than the one named.
    if (value.find_first_of(":/\\.") != std::string::npos) {
      *why =
          "program must be a NAME without drive, directory or extension (it starts NAME.exe on "
          "drive A), not '" +
          Shown(value) + "'";
      return false;
    }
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
    *why = "unknown option '--" + Shown(name) + "'";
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
constexpr Variable VARIABLES[] = {
    {"PLAY_SCALE", "scale", ""},           {"PLAY_FULLSCREEN", "fullscreen", ""},
    {"PLAY_INTEGER_SCALE", "integer-scale", ""}, {"PLAY_SPEED", "speed", ""},
    {"PLAY_REFRESH", "refresh", ""},       {"PLAY_DRIVE_A", "drive", "A="},
    {"PLAY_DRIVE_B", "drive", "B="},
};

// An option from the command line, as written.
struct Given {
  std::string name, value;
};

// What a setting sets: the drive options each set one drive.
std::string SettingKey(const std::string& name, const std::string& value) {
  if (name != "drive" || value.empty()) return name;
  return name + static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
}

// Two captures named by different paths may still be one file (a link,
// "./x" and "x"); a device such as /dev/null takes both without harm.
bool OneFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0) {
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino && !S_ISCHR(sa.st_mode);
  }
  std::error_code ea, eb;
  const std::filesystem::path ca = std::filesystem::weakly_canonical(a, ea);
  const std::filesystem::path cb = std::filesystem::weakly_canonical(b, eb);
  return ea || eb ? a == b : ca == cb;
}

// Captures written to one file would garble each other.
bool CapturesApart(const PlayOptions& o, std::string* error) {
  const struct {
    const char* option;
    const std::string& path;
  } captures[] = {{"--shots", o.shots},
                  {"--wav", o.wav},
                  {"--trace", o.trace},
                  {"--frame-digests", o.frame_digests}};
  for (size_t i = 0; i < std::size(captures); i++) {
    for (size_t j = i + 1; j < std::size(captures); j++) {
      if (captures[i].path.empty() || captures[j].path.empty()) continue;
      if (!OneFile(captures[i].path, captures[j].path)) continue;
      *error = std::string(captures[i].option) + " and " + captures[j].option +
               " name one file, '" + Shown(captures[j].path) + "': give each its own";
      return false;
    }
  }
  return true;
}

}  // namespace

bool ParsePlayOptions(const std::vector<std::string>& args, const EnvLookup& env,
                      PlayOptions* o, std::string* error) {
  *o = PlayOptions{};
  // The command line is read first: a variable that an option overrides is
  // not looked at, so a bad one cannot stop the run.
  std::vector<Given> given;
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      o->help = true;
    } else if (arg == "--headless") {
      o->headless = true;
    } else if (arg == "--shot-every-frame") {
      o->shot_every_frame = true;
    } else if (arg == "--fullscreen" || arg == "--integer-scale") {
      given.push_back({arg.substr(2), "1"});
    } else if (arg.rfind("--", 0) == 0 && TakesValue(arg.substr(2))) {
      if (i + 1 == args.size()) {
        *error = arg + " needs a value";
        return false;
      }
      given.push_back({arg.substr(2), args[i + 1]});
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
  for (const Variable& v : VARIABLES) {
    const char* value = env(v.env);
    if (!value || !*value) continue;
    const std::string setting = std::string(v.prefix) + value;
    const bool overridden = std::any_of(given.begin(), given.end(), [&](const Given& g) {
      return SettingKey(g.name, g.value) == SettingKey(v.name, setting);
    });
    if (!overridden && !Set(v.name, setting, o, &why)) {
      *error = std::string(v.env) + ": " + why;
      return false;
    }
  }
  for (const Given& g : given) {
    if (!Set(g.name, g.value, o, &why)) {
      *error = why;
      return false;
    }
  }
  if (o->shots.empty() && (o->shot_every_frame || !o->shot_at.empty())) {
    *error = "--shot-at and --shot-every-frame need --shots DIR";
    return false;
  }
  return CapturesApart(*o, error);
}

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
         "  --trace FILE           program starts and ends (a killed one: code=256+signal)\n"
         "  --frame-digests FILE   a line per frame whose picture changed: the frame, its digest\n"
         "  --handoff HEX          36 hex digits written to the hand-off block first\n"
         "  --until T              stop after T of virtual time (exit code 124)\n"
         "  --scale N              window size in multiples of 320 x 240, at most the screen\n"
         "                         (PLAY_SCALE, default 3)\n"
         "  --fullscreen           start in fullscreen; Alt+Enter toggles (PLAY_FULLSCREEN)\n"
         "  --integer-scale        whole-number pixel sizes only (PLAY_INTEGER_SCALE)\n"
         "  --speed F              machine speed as a multiple of the period machine (PLAY_SPEED)\n"
         "T is seconds (12.5) or a frame number (f750).\n";
}

}  // namespace pc
