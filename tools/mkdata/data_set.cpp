/*
 * Fills both disks from their content functions first, so neither Save runs if one of them throws.
 */
#include "tools/mkdata/data_set.h"

namespace mkdata {

void WriteDataSet(const std::filesystem::path& outdir) {
  Disk disk1(outdir / "disk1"), disk2(outdir / "disk2");
  WriteDemoData(disk1);
  WriteOpenerData(disk1);
  WriteStreetsData(disk1);
  WriteLoungeData(disk2);
  WriteFoundryData(disk2);
  disk1.Save();
  disk2.Save();
}

}  // namespace mkdata
