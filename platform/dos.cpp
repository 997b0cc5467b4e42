// The DOS services (int 21h) for files, drives and the console. A drive is
// one host directory with no subdirectories: every name is an 8.3 name in
// it, matched case-insensitively, as on a DOS floppy.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/bios.h"
#include "platform/cpu.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/platform.h"

namespace pc {

namespace {

constexpr int NAME_BYTES = 13;  // 8 + '.' + 3 + NUL

bool DriveExists(uint8_t drive) { return drive < MAX_DRIVES && TheMachine().config.drive_path[drive][0] != '\0'; }

// The characters DOS allows in a file name besides letters and digits.
bool IsNameChar(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return c != '\0' && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// A base of 1 to 8 name characters, then optionally '.' and 0 to 3 more.
// Everything else (separators, "..", wildcards, blanks) is refused, so a
// name can never leave the drive's directory.
bool IsShortName(const char* name) {
  int base = 0;
  while (IsNameChar(name[base])) ++base;
  if (base < 1 || base > 8) return false;
  if (name[base] == '\0') return true;
  if (name[base] != '.') return false;
  int ext = 0;
  while (IsNameChar(name[base + 1 + ext])) ++ext;
  return ext <= 3 && name[base + 1 + ext] == '\0';
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (Upper(*a) != Upper(*b)) return false;
  }
  return *a == *b;
}

bool IsRegularFile(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// Splits off a drive prefix ("B:" or "B:\"); false for a prefix naming a
// letter that is not a drive letter.
bool SplitDrive(const char* name, uint8_t* drive, const char** rest) {
  if (name[0] != '\0' && name[1] == ':') {
    const char letter = Upper(name[0]);
    if (letter < 'A' || letter > 'Z') return false;
    *drive = static_cast<uint8_t>(letter - 'A');
    name += 2;
    if (*name == '\\') ++name;
  }
  *rest = name;
  return true;
}

int* FileSlot(DosHandle handle) {
  if (handle < DOS_FIRST_HANDLE || handle >= DOS_FIRST_HANDLE + MAX_FILES) return nullptr;
  int* slot = &g_cpu.files[handle - DOS_FIRST_HANDLE];
  return *slot != 0 ? slot : nullptr;
}

}  // namespace

bool DosResolve(uint8_t drive, const char* name, char* host_path, int host_path_bytes) {
  const char* rest = nullptr;
  if (!SplitDrive(name, &drive, &rest) || !DriveExists(drive) || !IsShortName(rest)) return false;
  const char* dir_path = TheMachine().config.drive_path[drive];
  DIR* dir = opendir(dir_path);
  if (!dir) return false;
  // An exact match wins; among names differing only in case the smallest,
  // so that the choice does not depend on the order of the directory.
  char found[NAME_BYTES] = {};
  while (const dirent* entry = readdir(dir)) {
    if (std::strlen(entry->d_name) >= NAME_BYTES || !SameName(entry->d_name, rest)) continue;
    const bool exact = std::strcmp(entry->d_name, rest) == 0;
    if (exact || found[0] == '\0' || (std::strcmp(found, rest) != 0 && std::strcmp(entry->d_name, found) < 0)) {
      std::strcpy(found, entry->d_name);
    }
  }
  closedir(dir);
  if (found[0] == '\0') return false;
  const int n = std::snprintf(host_path, static_cast<size_t>(host_path_bytes), "%s/%s", dir_path, found);
  return n > 0 && n < host_path_bytes && IsRegularFile(host_path);
}

bool DosOpen(const char* name, uint8_t mode, DosHandle* handle) {
  // The disks are read only: access mode 0 (read) is all there is.
  if ((mode & 0x07) != 0) return false;
  char path[PATH_BYTES + NAME_BYTES + 1];
  if (!DosResolve(TheMachine().dos.current_drive, name, path, sizeof path)) return false;
  int index = 0;
  while (index < MAX_FILES && g_cpu.files[index] != 0) ++index;
  if (index == MAX_FILES) return false;  // too many open files
  // Close-on-exec: a child program does not inherit its parent's files.
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  g_cpu.files[index] = fd + 1;
  *handle = static_cast<DosHandle>(DOS_FIRST_HANDLE + index);
  return true;
}

uint16_t DosRead(DosHandle handle, void* dest, uint16_t count) {
  const int* slot = FileSlot(handle);
  if (!slot) return 0;
  uint8_t* out = static_cast<uint8_t*>(dest);
  uint16_t done = 0;
  while (done < count) {
    const ssize_t n = read(*slot - 1, out + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done = static_cast<uint16_t>(done + n);
  }
  return done;
}

bool DosSeek(DosHandle handle, uint32_t offset) {
  const int* slot = FileSlot(handle);
  return slot && lseek(*slot - 1, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

void DosClose(DosHandle handle) {
  int* slot = FileSlot(handle);
  if (!slot) return;
  close(*slot - 1);
  *slot = 0;
}

void DosSelectDrive(uint8_t drive) {
  if (DriveExists(drive)) TheMachine().dos.current_drive = drive;
}

uint8_t DosGetDrive() { return TheMachine().dos.current_drive; }

uint16_t DosFreeSpace(uint8_t drive) {
  const uint8_t which = drive == 0 ? TheMachine().dos.current_drive : static_cast<uint8_t>(drive - 1);
  if (!DriveExists(which)) return 0xFFFF;
  return 2;  // sectors per cluster, as on a 360 KB floppy
}

// Ctrl-C and Ctrl-Break are never checked: console output cannot end a program.
void DosPutChar(char c) { BiosTeletype(c); }

void DosPrintString(const char* text) {
  for (; *text != '$'; ++text) BiosTeletype(*text);
}

void DosResizeMemory(uint16_t paragraphs) {}

}  // namespace pc
