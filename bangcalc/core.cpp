#include "bangcalc/core.h"

#include "platform/rtl.h"

namespace bangcalc {

int32_t Factorial(int32_t n) {
    // 34! already holds 2 to the power 17 + 8 + 4 + 2 + 1 = 32, and every later factorial is a
    // multiple of it, so its low 32 bits are 0: answered at once, the recursion is at most 33 calls
    // deep, where it would otherwise nest once for every number up to 2147483647.
    if (n >= 34) return 0;
    if (n <= 1) return 1;
    return rtl::WrapMul(n, Factorial(n - 1));
}

}  // namespace bangcalc
