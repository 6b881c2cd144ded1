#include "bangcalc/core.h"

#include "platform/rtl.h"

namespace bangcalc {

int32_t Factorial(int32_t n) {
    // 34! already holds 2 to the power 17 + 8 + 4 + 2 + 1 = 32, and every later factorial is a
    // multiple of it, so its low 32 bits are 0. Below that the product is taken factor by
    // factor; a loop instead of one nested call per factor keeps the stack flat.
    if (n >= 34) return 0;
    int32_t product = 1;
    for (int32_t k = 2; k <= n; ++k) product = rtl::WrapMul(product, k);
    return product;
}

}  // namespace bangcalc
