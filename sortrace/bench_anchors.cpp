/*
 * Each anchor hands its single pass, as a lambda, to one shared loop that repeats it while
 * exchanges happen, so the three differ only in how a pass moves values.
 */
#include "sortrace/bench_anchors.h"

namespace sortrace {

namespace {

// Passes of `exchangePass` over a[1..n] until one exchanges nothing; returns how many it made.
template <class Pass>
int32_t PassesUntilInOrder(int32_t* a, int32_t n, Pass exchangePass) {
    // Starts at 1 because the pass that ends the loop never reaches the increment.
    int32_t passes = 1;
    while (exchangePass(a, n)) ++passes;
    return passes;
}

}  // namespace

int32_t TextbookBubble(int32_t* a, int32_t n) {
    return PassesUntilInOrder(a, n, [](int32_t* a, int32_t n) {
        bool swapped = false;
        for (int32_t j = 1; j <= n - 1; ++j) {
            // Strictly less: exchanging equal neighbours would keep the passes going forever.
            if (a[j + 1] < a[j]) {
                const int32_t t = a[j];
                a[j] = a[j + 1];
                a[j + 1] = t;
                swapped = true;
            }
        }
        return swapped;
    });
}

int32_t RegisterBubble(int32_t* a, int32_t n) {
    return PassesUntilInOrder(a, n, [](int32_t* a, int32_t n) {
        bool swapped = false;
        int32_t larger = a[1];
        for (int32_t j = 1; j <= n - 1; ++j) {
            const int32_t next = a[j + 1];
            if (next < larger) {
                a[j] = next;
                swapped = true;
            } else {
                a[j] = larger;
                larger = next;
            }
        }
        // The carried value has no later step to store it: 3 1 2 becomes 1 2 2 in the loop, and
        // this puts the 3 back.
        a[n] = larger;
        return swapped;
    });
}

int32_t BranchFreeBubble(int32_t* a, int32_t n) {
    return PassesUntilInOrder(a, n, [](int32_t* a, int32_t n) {
        bool swapped = false;
        int32_t larger = a[1];
        for (int32_t j = 1; j <= n - 1; ++j) {
            const int32_t next = a[j + 1];
            const bool exchange = next < larger;
            a[j] = exchange ? next : larger;
            larger = exchange ? larger : next;
            // Accumulates without a branch; one exchange anywhere demands another pass.
            swapped |= exchange;
        }
        a[n] = larger;
        return swapped;
    });
}

}  // namespace sortrace
