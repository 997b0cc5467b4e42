// The opener's data files.
#include "tools/mkdata/data_set.h"

namespace mkdata {

void WriteOpenerData(Disk& disk1) {
  // None yet.
}

}  // namespace mkdata
