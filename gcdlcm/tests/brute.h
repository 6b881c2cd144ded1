#pragma once
// Plain step-by-step subtraction on width-bit two's-complement values, one step at a time, for
// checking the fast evaluation against.

#include <cstdint>
#include <optional>
#include <vector>

namespace gcdlcm::reference {

struct Width {
    unsigned bits;
    uint32_t Mask() const { return static_cast<uint32_t>((uint64_t{1} << bits) - 1); }
    int64_t Signed(uint32_t p) const {
        return p >> (bits - 1) ? static_cast<int64_t>(p) - (int64_t{1} << bits) : static_cast<int64_t>(p);
    }
    // One step; false when a = b and nothing more happens.
    bool Step(uint32_t& a, uint32_t& b) const {
        if (a == b) return false;
        if (Signed(b) < Signed(a)) {
            a = (a - b) & Mask();
        } else {
            b = (b - a) & Mask();
        }
        return true;
    }
};

// Every pair of one width at once: follows each pair step by step and remembers the answer of
// every pair it passes through, so the whole square costs one step per pair.
class MemoBrute {
public:
    static constexpr uint16_t kUnknown = 0xFFFF, kOnPath = 0xFFFE, kNever = 0xFFFD;

    explicit MemoBrute(unsigned bits) : w_{bits}, value_(size_t{1} << (2 * bits), kUnknown), steps_(value_.size()) {}

    // The meeting value's pattern and the number of steps, or nothing for a pair that never ends.
    std::optional<std::pair<uint32_t, uint32_t>> Answer(uint32_t a, uint32_t b) {
        Resolve(a, b);
        const size_t i = Index(a, b);
        if (value_[i] == kNever) return std::nullopt;
        return std::pair<uint32_t, uint32_t>{value_[i], steps_[i]};
    }

private:
    size_t Index(uint32_t a, uint32_t b) const { return (size_t{a} << w_.bits) | b; }

    void Resolve(uint32_t a, uint32_t b) {
        path_.clear();
        uint16_t found = 0;
        uint32_t foundSteps = 0;
        for (;;) {
            const size_t i = Index(a, b);
            if (value_[i] == kOnPath) {
                found = kNever;  // back at a pair of this very walk: a cycle
                break;
            }
            if (value_[i] != kUnknown) {
                found = value_[i];
                foundSteps = steps_[i];
                break;
            }
            if (a == b) {
                value_[i] = static_cast<uint16_t>(a);
                steps_[i] = 0;
                found = value_[i];
                break;
            }
            value_[i] = kOnPath;
            path_.push_back(i);
            w_.Step(a, b);
        }
        for (auto it = path_.rbegin(); it != path_.rend(); ++it) {
            value_[*it] = found;
            steps_[*it] = found == kNever ? 0 : ++foundSteps;
        }
    }

    Width w_;
    std::vector<uint16_t> value_;
    std::vector<uint32_t> steps_;
    std::vector<size_t> path_;
};

// Step by step for at most maxSteps steps, with Brent's cycle detection over the pairs.
struct Bounded {
    enum { Met, Cycle, GaveUp } outcome;
    uint32_t value = 0;
    uint64_t steps = 0;
};

inline Bounded BoundedBrute(uint32_t a, uint32_t b, unsigned bits, uint64_t maxSteps) {
    const Width w{bits};
    uint32_t savedA = a, savedB = b;
    uint64_t power = 1, since = 0, steps = 0;
    while (w.Step(a, b)) {
        ++steps;
        if (a == savedA && b == savedB) return {Bounded::Cycle, 0, steps};
        if (steps >= maxSteps) return {Bounded::GaveUp, 0, steps};
        if (++since == power) {
            savedA = a;
            savedB = b;
            power *= 2;
            since = 0;
        }
    }
    return {Bounded::Met, a, steps};
}

}  // namespace gcdlcm::reference
