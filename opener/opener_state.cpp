#include "opener/opener_state.h"

namespace opener {

OpenerState opener;

}  // namespace opener
