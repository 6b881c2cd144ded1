#pragma once
// The anchors the bubble method is timed beside (sortrace/bench.cpp, bench/cores.cpp): the same
// method written in other ways, each making the same passes over a[1..n] and leaving the same
// array. Compiled apart, as sortrace/CMakeLists.txt says.

#include <cstdint>

namespace sortrace {

// The textbook loop: a[j] and a[j + 1] exchanged in memory.
int32_t TextbookBubble(int32_t* a, int32_t n);
// The larger value of each pair carried on in a register: one load and one store per element.
int32_t RegisterBubble(int32_t* a, int32_t n);
// The same without a branch: each step's store and carried value chosen by the comparison.
int32_t BranchFreeBubble(int32_t* a, int32_t n);

}  // namespace sortrace
