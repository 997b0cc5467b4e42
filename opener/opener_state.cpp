/*
 * Defines the one record that the opener's functions share as state.
 */
#include "opener/opener_state.h"

OpenerState opener;
