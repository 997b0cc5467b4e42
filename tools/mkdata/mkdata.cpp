// mkdata OUTDIR: writes the sample data set into OUTDIR/disk1 and OUTDIR/disk2.
#include <cstdio>
#include <exception>

#include "tools/mkdata/data_set.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkdata OUTDIR\n");
    return 2;
  }
  try {
    mkdata::WriteDataSet(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mkdata: %s\n", e.what());
    return 1;
  }
  return 0;
}
