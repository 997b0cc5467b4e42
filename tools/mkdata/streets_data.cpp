// The street level's data files.
#include "tools/mkdata/data_set.h"

namespace mkdata {

void WriteStreetsData(Disk& disk1) {
  // None yet.
}

}  // namespace mkdata
