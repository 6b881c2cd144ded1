#include "sortrace/core.h"

#include <utility>
#include <vector>

namespace sortrace {

SequenceWorkbench Workbench;

void SequenceWorkbench::GenerateSeq() {
    for (int32_t i = 1; i <= SeqLength; ++i) SourceSeq[i] = rtl::Trunc(rtl::Random() * 90000.0 + 10000.0);
    BubbleSeq = SourceSeq;
    QuickSeq = SourceSeq;
}

SortTiming SequenceWorkbench::BubbleSortSeq() {
    SortTiming T;
    T.Start = clock_();
    const int32_t passes = BubbleSort(BubbleSeq.data(), SeqLength);
    T.Stop = clock_();
    bubblePasses_ = passes;
    return T;
}

SortTiming SequenceWorkbench::QuickSortSeq() {
    SortTiming T;
    T.Start = clock_();
    SortRange(1, SeqLength);
    T.Stop = clock_();
    return T;
}

void SequenceWorkbench::SortRange(int32_t L, int32_t R) {
    ++depth_;
    if (rangeTrace) rangeTrace->push_back({L, R, depth_});
    Sequence& a = QuickSeq;
    // The pivot is a value, not a position: exchanges may move the element it came from.
    const int32_t x = a[(L + R) / 2];
    int32_t i = L;
    int32_t j = R;
    do {
        // No bounds test: x itself, or an element already exchanged past it, stops each scan.
        while (a[i] < x) ++i;
        while (x < a[j]) --j;
        if (i <= j) {
            std::swap(a[i], a[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (L < j) SortRange(L, j);
    if (i < R) SortRange(i, R);
    --depth_;
}

std::string ElapsedText(const SortTiming& T, const rtl::TimeFormat& format) {
    return rtl::TimeToStr(T.Stop - T.Start, format);
}

std::string ElapsedText(const SortTiming& T) { return rtl::TimeToStr(T.Stop - T.Start); }

int32_t ElapsedMs(const SortTiming& T) { return rtl::Trunc((T.Stop - T.Start) * DayToMsFactor); }

}  // namespace sortrace
