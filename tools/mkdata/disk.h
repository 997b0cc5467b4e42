// A drive directory being filled with data files. Files are collected in
// memory and written by Save, so that a name given twice is caught: two
// programs that share a disk may both supply a file they both read (such
// as a lose tune), but only with the same bytes.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "tools/mkdata/formats.h"

namespace mkdata {

class Disk {
 public:
  explicit Disk(std::filesystem::path dir) : dir_(std::move(dir)) {}

  // name: a lower-case 8.3 file name such as "town.til" or "dustpics".
  // Throws std::invalid_argument on a bad name or a clash.
  void Add(std::string_view name, Bytes bytes);
  const std::map<std::string, Bytes>& files() const { return files_; }

  // Writes every file; a file that already holds the same bytes is left
  // alone. Throws std::runtime_error when a file cannot be written.
  void Save() const;

 private:
  std::filesystem::path dir_;
  std::map<std::string, Bytes> files_;
};

bool IsDosName(std::string_view name);

}  // namespace mkdata
