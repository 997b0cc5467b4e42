// The lounge level's data files.
#include "tools/mkdata/data_set.h"

namespace mkdata {

void WriteLoungeData(Disk& disk2) {
  // None yet.
}

}  // namespace mkdata
