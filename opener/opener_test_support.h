// Shared by the opener's unit tests: the opener's state as the program
// starts with it, pixels of the pages, and small picture files.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "common/test_support.h"
#include "opener/opener_state.h"
#include "platform/ega.h"
#include "platform/machine.h"

namespace opener {

namespace test {

// The library's test support comes along.
using namespace ::test;

// The library's and the opener's state at program start.
inline void ResetOpener() {
  ResetLibrary();
  static const auto fresh = std::make_unique<OpenerState>();
  opener = *fresh;
}

}  // namespace test

}  // namespace opener
