/*
 * Collects named files in memory and writes them to one directory in a single pass. Add refuses
 * bad names and conflicting repeats, so Save meets only settled entries, and nothing reaches the
 * drive until Save is called.
 */
#include "tools/mkdata/disk.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace mkdata {
namespace {

bool IsNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'; }

Bytes ReadIfThere(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

bool IsDosName(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  auto valid = [](std::string_view part, size_t min, size_t max) {
    if (part.size() < min || part.size() > max) return false;
    for (char c : part) {
      if (!IsNameChar(c)) return false;
    }
    return true;
  };
  // A dot commits the name to an extension: town and town.til pass, but town. fails on its empty
  // extension and a.b.c on its second dot.
  return valid(base, 1, 8) && (dot == std::string_view::npos || valid(ext, 1, 3));
}

void Disk::Add(std::string_view name, Bytes bytes) {
  if (!IsDosName(name)) throw std::invalid_argument("'" + std::string(name) + "' is not a lower-case 8.3 name");
  // emplace leaves an existing entry as it was, so the first bytes stay and are the ones compared.
  auto [it, added] = files_.emplace(name, bytes);
  if (!added && it->second != bytes) {
    throw std::invalid_argument("'" + std::string(name) + "' written twice with different bytes");
  }
}

void Disk::Save() const {
  std::filesystem::create_directories(dir_);
  for (const auto& [name, bytes] : files_) {
    std::filesystem::path path = dir_ / name;
    if (std::filesystem::exists(path) && ReadIfThere(path) == bytes) continue;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The stream buffers its output, so a write error may show only at the flush.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace mkdata
