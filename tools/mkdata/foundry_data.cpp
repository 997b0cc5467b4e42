// The foundry level's data files.
#include "tools/mkdata/data_set.h"

namespace mkdata {

void WriteFoundryData(Disk& disk2) {
  // None yet.
}

}  // namespace mkdata
