/*
 * Runs a program under test and turns what it leaves behind into values a test can compare. A test
 * writes its inputs into a temporary directory, starts the program with RunCommand, then reads the
 * captures back through ReadTrace or ReadPng. RunCommand blocks until the program has ended.
 * Failures come back as a code of -1, an empty string or false, so the caller has to check them.
 */
#include "testaids/testkit/testkit.h"

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace testkit {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/townride-test-XXXXXX";
  // mkdtemp overwrites the Xs in place, so pattern holds the real name only after the call
  // succeeds.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;  // else empty: a test's files fail to open
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  // The temporary stream closes at the end of the statement, so a program started next reads the
  // whole file.
  std::ofstream(*this / name, std::ios::binary) << bytes;
}

void TempDir::Write(const std::string& name, const Bytes& bytes) const {
  Write(name, std::string(bytes.begin(), bytes.end()));
}

namespace {

// The test's environment with `changes` applied.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const std::string& change : changes) {
    // The name keeps its "=": "A=1" replaces "A=0" but leaves "AB=2" alone, and a bare "A=" is all
    // name, so nothing is added back.
    const std::string name = change.substr(0, change.find('=') + 1);
    std::erase_if(env, [&](const std::string& e) { return e.compare(0, name.size(), name) == 0; });
    if (change.size() > name.size()) env.push_back(change);
  }
  return env;
}

// The pointers reach into the strings themselves, so the vector must outlive them and stay
// unchanged until the spawn. The closing null ends the list, as exec requires.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

Outcome RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  Outcome outcome;
  int out[2];
  // Close-on-exec keeps the pipe's own descriptors out of the child, which gets just the copies
  // made as 1 and 2.
  if (argv.empty() || pipe2(out, O_CLOEXEC) != 0) return outcome;
  std::vector<std::string> args = argv;
  std::vector<std::string> environment = Environment(env);
  std::vector<char*> arg_pointers = Pointers(args);
  std::vector<char*> env_pointers = Pointers(environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, arg_pointers.data(), env_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // The read loop sees end of file only when no write end is left open, this one included.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    outcome.output = args[0] + ": " + std::strerror(spawned);
    return outcome;
  }
  char buffer[4096];
  // Drained before waiting: a child that fills the pipe would block and never exit.
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    outcome.output.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Without WUNTRACED waitpid reports only an exit or a death by signal, so SIGTERM (15) gives
  // 143.
  outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

std::string Quote(const std::string& s) {
  std::string q = "'";
  // A single quote closes the word, adds an escaped quote and opens it again: a'b becomes
  // 'a'\''b'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<TraceRecord> ReadTrace(const std::string& path) {
  std::vector<TraceRecord> records;
  std::istringstream lines(ReadText(path));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    TraceRecord r;
    std::string kind, name;
    if (!(words >> r.frame >> kind >> name) || (kind != "start" && kind != "end")) {
      // A fresh record, since r may already hold a frame number: "12 stop x" parses the 12 before
      // its kind is refused. A blank line lands here too.
      records.push_back(TraceRecord{});
      continue;
    }
    r.start = kind == "start";
    r.name = name;
    for (std::string field; words >> field;) {
      if (field.rfind("code=", 0) == 0) r.code = std::atoi(field.c_str() + 5);
      if (field.rfind("handoff=", 0) == 0) r.handoff = field.substr(8);
    }
    records.push_back(r);
  }
  return records;
}

bool ReadPng(const std::string& path, Image* image, bool alpha) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  image->channels = alpha ? 4 : 3;
  image->w = static_cast<int>(png.width);
  image->h = static_cast<int>(png.height);
  // The size follows from the format chosen above, so that must be set first: 320 x 200 takes
  // 192000 bytes as RGB, 256000 as RGBA.
  image->rgb.resize(PNG_IMAGE_SIZE(png));
  return png_image_finish_read(&png, nullptr, image->rgb.data(), 0, nullptr) != 0;
}

}  // namespace testkit
