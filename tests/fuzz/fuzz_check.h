// A broken promise of the code under fuzzing stops the run where libFuzzer sees it: as a crash
// with the input that caused it.
#pragma once

#include <cstdlib>

namespace fuzz {
inline void check(bool ok) {
    if (!ok)
        std::abort();
}
} // namespace fuzz
