// The sample data set: one content function per program fills that
// program's disk, and WriteDataSet lays out both drive directories.
#pragma once

#include <filesystem>

#include "tools/mkdata/disk.h"

namespace mkdata {

// Disk 1: the runner, the opener and the street level.
void WriteDemoData(Disk& disk1);
void WriteOpenerData(Disk& disk1);
void WriteStreetsData(Disk& disk1);
// Disk 2: the lounge and the foundry.
void WriteLoungeData(Disk& disk2);
void WriteFoundryData(Disk& disk2);

// outdir/disk1 and outdir/disk2, the same bytes on every run.
void WriteDataSet(const std::filesystem::path& outdir);

}  // namespace mkdata
