// One anchor of the bubble benchmark: the textbook loop, exchanging a[j] and a[j + 1] in memory.
// This file alone is compiled with the compilers' vectorisers off (sortrace/CMakeLists.txt), so no
// compiler fuses the two 4-byte moves of an exchange into 8-byte ones; that is the loop as the
// processor runs it best when written the textbook way.

#include <cstdint>

int32_t TextbookBubbleWithoutVectorisation(int32_t* a, int32_t n) {
    int32_t passes = 0;
    bool swapped;
    do {
        swapped = false;
        for (int32_t j = 1; j <= n - 1; ++j) {
            if (a[j + 1] < a[j]) {
                const int32_t t = a[j];
                a[j] = a[j + 1];
                a[j + 1] = t;
                swapped = true;
            }
        }
        ++passes;
    } while (swapped);
    return passes;
}
