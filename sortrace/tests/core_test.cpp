#include "sortrace/core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

using namespace sortrace;

namespace {

struct SortraceCore : ::testing::Test {
    void SetUp() override { rtl::RandSeed() = 0; }
    std::unique_ptr<SequenceWorkbench> wb = std::make_unique<SequenceWorkbench>();
};

std::vector<int32_t> Values(const Sequence& s) { return {s.begin() + 1, s.end()}; }

bool AllZero(const Sequence& s) {
    return std::all_of(s.begin() + 1, s.end(), [](int32_t v) { return v == 0; });
}

SortTiming Elapsed(int startMs, int elapsedMs) {
    // Readings are clock times, so they wrap at midnight as the clock does.
    const int stopMs = (startMs + elapsedMs) % 86400000;
    auto read = [](int ms) { return rtl::EncodeTime(ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000); };
    return {read(startMs), read(stopMs)};
}

}  // namespace

TEST_F(SortraceCore, StartAllZero) {
    EXPECT_TRUE(AllZero(wb->SourceSeq));
    EXPECT_TRUE(AllZero(wb->BubbleSeq));
    EXPECT_TRUE(AllZero(wb->QuickSeq));
}

TEST_F(SortraceCore, FirstAndSecondGeneratedSequences) {
    wb->GenerateSeq();
    const std::vector<int32_t> v = Values(wb->SourceSeq);
    ASSERT_EQ(v.size(), 10000u);
    EXPECT_EQ(std::vector<int32_t>(v.begin(), v.begin() + 10),
              (std::vector<int32_t>{10000, 12824, 87494, 28232, 34562, 70448, 38682, 24561, 43501, 48310}));
    EXPECT_EQ(std::vector<int32_t>(v.end() - 3, v.end()), (std::vector<int32_t>{29283, 34353, 21626}));
    EXPECT_EQ(*std::min_element(v.begin(), v.end()), 10000);
    EXPECT_EQ(*std::max_element(v.begin(), v.end()), 99995);
    EXPECT_EQ(wb->BubbleSeq, wb->SourceSeq);
    EXPECT_EQ(wb->QuickSeq, wb->SourceSeq);

    wb->GenerateSeq();
    EXPECT_EQ(wb->SourceSeq[1], 38531);
    EXPECT_EQ(wb->SourceSeq[2], 12740);
    EXPECT_EQ(wb->SourceSeq[3], 29734);
    EXPECT_EQ(wb->BubbleSeq, wb->SourceSeq);
    EXPECT_EQ(wb->QuickSeq, wb->SourceSeq);
}

// One full bubble run (about 10^8 comparisons) serves every check of the first sequence.
TEST_F(SortraceCore, BothSortsOnFirstSequenceThenAgain) {
    wb->GenerateSeq();
    std::vector<int32_t> sorted = Values(wb->SourceSeq);
    std::sort(sorted.begin(), sorted.end());
    const Sequence source = wb->SourceSeq;

    wb->BubbleSortSeq();
    EXPECT_EQ(wb->BubblePasses(), 9913);
    EXPECT_EQ(Values(wb->BubbleSeq), sorted);
    EXPECT_EQ(wb->QuickSeq, source) << "a sort changes only its own copy";

    wb->QuickSortSeq();
    EXPECT_EQ(Values(wb->QuickSeq), sorted);
    EXPECT_EQ(wb->SourceSeq, source);

    // A second run finds its copy in order: one pass, and quicksort moves no value.
    wb->BubbleSortSeq();
    EXPECT_EQ(wb->BubblePasses(), 1);
    EXPECT_EQ(Values(wb->BubbleSeq), sorted);
    wb->QuickSortSeq();
    EXPECT_EQ(Values(wb->QuickSeq), sorted);

    // Only a new generation brings the copies back to the generated order.
    wb->GenerateSeq();
    EXPECT_EQ(wb->BubbleSeq, wb->SourceSeq);
    EXPECT_EQ(wb->QuickSeq, wb->SourceSeq);
    EXPECT_NE(Values(wb->QuickSeq), sorted);
}

// A value that counts every comparison made on it and remembers where it started, so a test sees
// how much work the bubble method does and whether equal values kept their order.
struct Tracked {
    int32_t value = 0;
    int32_t origin = 0;
    static inline int64_t comparisons = 0;
    friend bool operator<(const Tracked& x, const Tracked& y) {
        ++comparisons;
        return x.value < y.value;
    }
};

struct BubbleCase {
    const char* name;
    std::function<std::vector<int32_t>()> values;
    int32_t passes;
    int64_t comparisons;
};

// Every pass compares all 9999 pairs, however far the sorted tail has grown: a pass that stopped
// short would leave the result and the pass count as they are and only show a smaller time.
TEST(SortraceBubbleMethod, ComparesEveryPairInEveryPassAndKeepsEqualValuesInOrder) {
    const std::vector<BubbleCase> cases = {
        {"first generated sequence",
         [] {
             rtl::RandSeed() = 0;
             auto wb = std::make_unique<SequenceWorkbench>();
             wb->GenerateSeq();
             return Values(wb->SourceSeq);
         },
         9913, 99'120'087},
        {"all equal", [] { return std::vector<int32_t>(SeqLength, 7); }, 1, 9999},
        {"one pair out of order at the end",
         [] {
             std::vector<int32_t> v(SeqLength);
             std::iota(v.begin(), v.end(), 1);
             std::swap(v[SeqLength - 2], v[SeqLength - 1]);
             return v;
         },
         2, 2 * 9999},
    };
    for (const BubbleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int32_t> values = c.values();
        std::vector<Tracked> a(SeqLength + 1);
        for (int32_t i = 1; i <= SeqLength; ++i) a[i] = {values[i - 1], i};
        Tracked::comparisons = 0;
        EXPECT_EQ(BubbleSort(a.data(), SeqLength), c.passes);
        EXPECT_EQ(Tracked::comparisons, c.comparisons);
        // Sorted by value, and among equal values still in the order they started in.
        EXPECT_TRUE(std::is_sorted(a.begin() + 1, a.end(), [](const Tracked& x, const Tracked& y) {
            return x.value != y.value ? x.value < y.value : x.origin < y.origin;
        }));
    }
}

TEST_F(SortraceCore, SortsBeforeAnyGenerationWorkOnZeros) {
    wb->BubbleSortSeq();
    EXPECT_EQ(wb->BubblePasses(), 1);
    EXPECT_TRUE(AllZero(wb->BubbleSeq));

    std::vector<SequenceWorkbench::RangeCall> calls;
    wb->rangeTrace = &calls;
    wb->QuickSortSeq();
    EXPECT_TRUE(AllZero(wb->QuickSeq));
    EXPECT_TRUE(AllZero(wb->SourceSeq));

    // Every scan stops on a zero, so each range is cut at its middle: an even range into two
    // halves, an odd one into halves around its middle element, which is left out.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], (SequenceWorkbench::RangeCall{1, 10000, 1}));
    EXPECT_EQ(calls[1], (SequenceWorkbench::RangeCall{1, 5000, 2}));
    EXPECT_EQ(calls[2], (SequenceWorkbench::RangeCall{1, 2500, 3}));
    EXPECT_EQ(calls[3], (SequenceWorkbench::RangeCall{1, 1250, 4}));
    EXPECT_EQ(calls[4], (SequenceWorkbench::RangeCall{1, 625, 5}));
    EXPECT_EQ(calls[5], (SequenceWorkbench::RangeCall{1, 312, 6}));
    int maxDepth = 0;
    for (const auto& c : calls) maxDepth = std::max(maxDepth, c.depth);
    EXPECT_EQ(maxDepth, 13);
    // Left parts go first: the right half of the whole range is entered only after the left.
    const auto right = std::find(calls.begin(), calls.end(), SequenceWorkbench::RangeCall{5001, 10000, 2});
    ASSERT_NE(right, calls.end());
    for (auto c = calls.begin() + 1; c != right; ++c) EXPECT_LE(c->right, 5000);
    for (auto c = right; c != calls.end(); ++c) EXPECT_GE(c->left, 5001);
}

TEST_F(SortraceCore, QuicksortHandlesDuplicatesAndExtremes) {
    // Values at both ends of the 32-bit range and many repeats, as the generator never gives them.
    for (int32_t i = 1; i <= SeqLength; ++i) {
        static const int32_t pattern[] = {INT32_MAX, 7, INT32_MIN, 7, 0, -1, 7};
        wb->QuickSeq[i] = pattern[(i * 31) % 7];
        wb->BubbleSeq[i] = wb->QuickSeq[i];
    }
    std::vector<int32_t> sorted = Values(wb->QuickSeq);
    std::sort(sorted.begin(), sorted.end());
    wb->QuickSortSeq();
    EXPECT_EQ(Values(wb->QuickSeq), sorted);
    wb->BubbleSortSeq();
    EXPECT_EQ(Values(wb->BubbleSeq), sorted);
}

TEST_F(SortraceCore, ClockIsReadJustAroundTheSortAlone) {
    SequenceWorkbench* self = nullptr;
    std::vector<bool> sortedAtReading;
    int reads = 0;
    auto timed = std::make_unique<SequenceWorkbench>([&] {
        const Sequence& s = reads++ < 2 ? self->BubbleSeq : self->QuickSeq;
        sortedAtReading.push_back(std::is_sorted(s.begin() + 1, s.end()));
        return 0.25 * reads;
    });
    self = timed.get();
    timed->GenerateSeq();
    EXPECT_EQ(reads, 0) << "generating reads no clock";
    // A short unsorted stretch keeps the bubble run cheap while still needing a sort.
    for (int32_t i = 1; i <= SeqLength; ++i) timed->BubbleSeq[i] = i;
    std::swap(timed->BubbleSeq[10], timed->BubbleSeq[11]);

    const SortTiming b = timed->BubbleSortSeq();
    EXPECT_EQ(b.Start, 0.25);
    EXPECT_EQ(b.Stop, 0.5);
    const SortTiming q = timed->QuickSortSeq();
    EXPECT_EQ(q.Start, 0.75);
    EXPECT_EQ(q.Stop, 1.0);
    EXPECT_EQ(sortedAtReading, (std::vector<bool>{false, true, false, true}));
}

struct MsCase {
    int startMs;
    int elapsedMs;
    int32_t expected;
};

class SortraceElapsedMs : public ::testing::TestWithParam<MsCase> {};

TEST_P(SortraceElapsedMs, CountsWithTheLongFactor) {
    const MsCase& c = GetParam();
    EXPECT_EQ(ElapsedMs(Elapsed(c.startMs, c.elapsedMs)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Figures, SortraceElapsedMs,
                         ::testing::Values(MsCase{0, 0, 0}, MsCase{45296789, 0, 0}, MsCase{0, 1000, 1000},
                                           MsCase{37000123, 1000, 1000}, MsCase{0, 60000, 60000},
                                           MsCase{50000999, 60000, 60000}, MsCase{0, 200000, 200001},
                                           MsCase{71234567, 200000, 200001},
                                           // Half a second across midnight.
                                           MsCase{86399750, 500, -86400052}),
                         [](const ::testing::TestParamInfo<MsCase>& info) {
                             return "At" + std::to_string(info.param.startMs) + "ms_Plus" +
                                    std::to_string(info.param.elapsedMs) + "ms";
                         });

TEST(SortraceElapsedText, ClockReadingInTheLocaleFormat) {
    const rtl::TimeFormat h24 = rtl::ParseTimeFormat("%-H:%M:%S", "", "");
    const rtl::TimeFormat h12 = rtl::ParseTimeFormat("%-I:%M:%S %p", "AM", "PM");
    const SortTiming underASecond = Elapsed(45296000, 999);
    EXPECT_EQ(ElapsedText(underASecond, h24), "0:00:00");
    EXPECT_EQ(ElapsedText(underASecond, h12), "12:00:00 AM");
    EXPECT_EQ(ElapsedText(Elapsed(86399750, 500), h24), "23:59:59");
    EXPECT_EQ(ElapsedText(Elapsed(1000, 200000), h24), "0:03:20");
    // The program itself shows the reading in the user's format.
    EXPECT_EQ(ElapsedText(Elapsed(1000, 200000)), ElapsedText(Elapsed(1000, 200000), rtl::SystemTimeFormat()));
}
