#pragma once
// The sorting race without its window: the generated sequence, its two copies, the bubble method
// and quicksort that race on them, and the clock readings around each sort. Shows nothing.

#include "platform/rtl.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sortrace {

constexpr int32_t SeqLength = 10000;

// The elapsed fraction of a day times this gives milliseconds. It is the reciprocal of 1.1574E-8,
// not 86400000, so it counts one millisecond more for about every 156 seconds; the shown
// milliseconds have always been computed this way and are kept so.
constexpr double DayToMsFactor = 86400552.96353896665;

// A sequence indexed from 1 to SeqLength, as the algorithms below are written; slot 0 is unused.
using Sequence = std::array<int32_t, SeqLength + 1>;

// The clock readings just before and just after one sort, as fractions of a day.
struct SortTiming {
    double Start = 0.0;
    double Stop = 0.0;
};

// Reads the time of day as a fraction of a day.
using Clock = std::function<double()>;

// The three sequences and the operations on them. The program has one (Workbench); tests make
// their own, with a clock of their choosing.
class SequenceWorkbench {
public:
    explicit SequenceWorkbench(Clock clock = rtl::Time) : clock_(std::move(clock)) {}

    // Draws SeqLength values from the program's generator into SourceSeq and copies them into
    // BubbleSeq and QuickSeq.
    void GenerateSeq();
    // Sorts BubbleSeq by full-length passes until a pass exchanges nothing.
    SortTiming BubbleSortSeq();
    // Sorts QuickSeq by SortRange(1, SeqLength).
    SortTiming QuickSortSeq();
    // Sorts QuickSeq[L..R] in place; 1 <= L < R <= SeqLength.
    void SortRange(int32_t L, int32_t R);

    // How many passes the last bubble run made, the last one without an exchange.
    int32_t BubblePasses() const { return bubblePasses_; }

    // Where set, every SortRange call appends its bounds and depth (1 for the outermost call), so
    // the way quicksort splits its ranges can be seen.
    struct RangeCall {
        int32_t left;   // L
        int32_t right;  // R
        int32_t depth;
        bool operator==(const RangeCall&) const = default;
    };
    std::vector<RangeCall>* rangeTrace = nullptr;

    Sequence SourceSeq{};
    Sequence BubbleSeq{};
    Sequence QuickSeq{};

private:
    Clock clock_;
    int32_t bubblePasses_ = 0;
    int32_t depth_ = 0;
};

// The bubble method over a[1..n], n >= 1: passes over all n - 1 neighbouring pairs from the start,
// each pair exchanged only when its right value is strictly less, until a pass exchanges nothing.
// Returns the number of passes. T needs only operator<, so a test can count the comparisons.
// The larger value of the pair just compared, which is the left value of the next pair, is carried
// on in `larger` instead of read back from the array, where the store just made would hold up every
// exchange. (How core.cpp is compiled for speed: sortrace/CMakeLists.txt.)
template <class T>
int32_t BubbleSort(T* a, int32_t n) {
    int32_t passes = 0;
    bool swapped;
    do {
        swapped = false;
        T larger = a[1];
        for (int32_t j = 1; j <= n - 1; ++j) {
            const T next = a[j + 1];
            if (next < larger) {
                a[j] = next;
                a[j + 1] = larger;
                swapped = true;
            } else {
                larger = next;
            }
        }
        ++passes;
    } while (swapped);
    return passes;
}

// The sequences of the running program: all zeros at start, living as long as the process.
extern SequenceWorkbench Workbench;

// The elapsed time Stop - Start as a clock reading in the given long time format, or in the
// user's own; negative across midnight, shown by its magnitude.
std::string ElapsedText(const SortTiming& T, const rtl::TimeFormat& format);
std::string ElapsedText(const SortTiming& T);
// The elapsed time in milliseconds, cut toward zero.
int32_t ElapsedMs(const SortTiming& T);

}  // namespace sortrace
