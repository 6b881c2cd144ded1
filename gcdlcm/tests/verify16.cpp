// Every pair of 16-bit values, the fast evaluation against the step-by-step walk. A table of
// answers for 2^32 pairs would not fit in memory, so the walk keeps two bits per pair (already
// checked, on the current walk) and takes the answer of an already checked pair from the fast
// evaluation, which for that pair has been shown equal to the walk.

#include "gcdlcm/core.h"

#include "gcdlcm/tests/brute.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace gcdlcm;

namespace {

unsigned kBits = 16;

struct Bits {
    std::vector<uint64_t> words = std::vector<uint64_t>((uint64_t{1} << (2 * kBits)) / 64 + 1);
    bool Get(uint64_t i) const { return words[i >> 6] >> (i & 63) & 1; }
    void Set(uint64_t i) { words[i >> 6] |= uint64_t{1} << (i & 63); }
    void Clear(uint64_t i) { words[i >> 6] &= ~(uint64_t{1} << (i & 63)); }
};

struct Answer {
    bool ends;
    uint32_t value;
    uint64_t steps;
};

Answer Fast(uint32_t a, uint32_t b) {
    const SubtractionWalk s = WalkSubtractions(a, b, kBits);
    return {s.outcome == Outcome::Met, s.value, s.steps};
}

}  // namespace

int main(int argc, char** argv) {
    // Another width can be named for a quick trial of the check itself.
    if (argc > 1) kBits = static_cast<unsigned>(std::atoi(argv[1]));
    const gcdlcm::reference::Width w{kBits};
    Bits checked, onPath;
    std::vector<uint64_t> path;
    uint64_t pairs = 0, mismatches = 0, never = 0, neverByRun = 0;
    uint64_t maxSteps = 0;
    uint32_t maxRuns = 0;
    const uint32_t n = uint32_t{1} << kBits;
    for (uint32_t a0 = 0; a0 < n; ++a0) {
        for (uint32_t b0 = 0; b0 < n; ++b0) {
            if (checked.Get((uint64_t{a0} << kBits) | b0)) continue;
            // Walk until a meeting, a pair checked before, or a pair of this walk (a cycle).
            path.clear();
            uint32_t a = a0, b = b0;
            Answer end{};
            for (;;) {
                const uint64_t i = (uint64_t{a} << kBits) | b;
                if (onPath.Get(i)) {
                    end = {false, 0, 0};
                    break;
                }
                if (checked.Get(i)) {
                    end = Fast(a, b);
                    break;
                }
                if (a == b) {
                    end = {true, a, 0};
                    path.push_back(i);
                    onPath.Set(i);
                    end.steps = uint64_t(0) - 1;  // the meeting pair itself counts 0 steps below
                    break;
                }
                path.push_back(i);
                onPath.Set(i);
                w.Step(a, b);
            }
            // Every pair of the walk has the walk's answer, one step more for each pair back.
            uint64_t steps = end.steps;
            for (auto it = path.rbegin(); it != path.rend(); ++it) {
                ++steps;
                const uint32_t pa = static_cast<uint32_t>(*it >> kBits), pb = static_cast<uint32_t>(*it & (n - 1));
                const SubtractionWalk got = WalkSubtractions(pa, pb, kBits);
                ++pairs;
                const bool same = end.ends ? got.outcome == Outcome::Met && got.value == end.value && got.steps == steps
                                           : got.outcome != Outcome::Met;
                if (!end.ends) {
                    ++never;
                    neverByRun += got.outcome == Outcome::RunNeverExits;
                } else if (got.steps > maxSteps) {
                    maxSteps = got.steps;
                }
                if (got.runs > maxRuns) maxRuns = got.runs;
                if (!same && ++mismatches <= 10) {
                    std::printf("mismatch at %u, %u\n", pa, pb);
                }
                onPath.Clear(*it);
                checked.Set(*it);
            }
        }
        if ((a0 & 0xFFF) == 0xFFF && kBits == 16) {
            std::printf("a up to %u: %llu pairs, %llu mismatches\n", a0, (unsigned long long)pairs,
                        (unsigned long long)mismatches);
            std::fflush(stdout);
        }
    }
    std::printf("%u-bit pairs checked: %llu, mismatches: %llu\n", kBits, (unsigned long long)pairs,
                (unsigned long long)mismatches);
    std::printf("never-ending: %llu (each by a stretch that never exits: %llu)\n", (unsigned long long)never,
                (unsigned long long)neverByRun);
    std::printf("most steps of an ending pair: %llu; most stretches: %u\n", (unsigned long long)maxSteps, maxRuns);
    return mismatches == 0 && never == neverByRun && pairs == (uint64_t{1} << (2 * kBits)) ? 0 : 1;
}
