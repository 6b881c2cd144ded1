#pragma once
// D(a,b) by repeated subtraction with 32-bit wrap-around, and the multiple n(a,b) built on it.
// It does not touch any window: the handler reads the texts, calls these and writes the results.

#include "platform/rtl.h"

#include <cstdint>

namespace gcdlcm {

// A pair whose subtraction sequence never reaches two equal values.
class ENeverEnds : public rtl::Exception {
public:
    ENeverEnds() : Exception("Výpočet D(a,b) by pro tato čísla nikdy neskončil") {}
};

// How a subtraction sequence came out.
enum class Outcome {
    Met,            // the two values became equal
    RunNeverExits,  // one value keeps changing and never again drops to or below the other
};

struct SubtractionWalk {
    Outcome outcome = Outcome::Met;
    uint32_t value = 0;  // where they met: a width-bit two's-complement pattern
    uint64_t steps = 0;  // single subtractions up to the meeting (or up to the point of refusal)
    uint32_t runs = 0;   // stretches of steps that changed the same value
};

// Follows "if a = b stop; if b < a then a := a - b else b := b - a" on width-bit two's-complement
// values (1 <= width <= 32, a and b given as their width-bit patterns), in O(log 2^width) per
// stretch of steps that changes the same value, however many steps the stretch holds.
SubtractionWalk WalkSubtractions(uint32_t a, uint32_t b, unsigned width);

// The value the signed 32-bit subtraction sequence of a and b ends with; raises ENeverEnds for a
// pair whose sequence never ends.
int32_t CommonDivisor(int32_t a, int32_t b);

// The product a * b wrapped to 32 bits, divided by d as reals and cut toward zero. Raises
// rtl::EInvalidOp for 0 / 0.
int32_t Multiple(int32_t a, int32_t b, int32_t d);

}  // namespace gcdlcm
