// Fuzzes the integer-text reader against a reference reader written independently here: a
// grammar check by a regular expression and a value worked out on decimal digit strings.

#include "platform/rtl.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

namespace {

// Compares two strings of decimal digits without leading zeros as numbers.
int CompareDigits(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

std::string StripZeros(const std::string& s) {
    const size_t first = s.find_first_not_of('0');
    return first == std::string::npos ? "0" : s.substr(first);
}

std::optional<int32_t> Reference(const std::string& text) {
    static const std::regex decimal("^ *([+-]?)([0-9]+)$");
    static const std::regex hex("^ *\\$([0-9A-Fa-f]+)$");
    std::smatch m;
    if (std::regex_match(text, m, decimal)) {
        const std::string digits = StripZeros(m[2].str());
        if (CompareDigits(digits, "2147483647") > 0) return std::nullopt;
        const long long v = std::stoll(digits);
        return static_cast<int32_t>(m[1].str() == "-" ? -v : v);
    }
    if (std::regex_match(text, m, hex)) {
        std::string digits = m[1].str();
        const size_t first = digits.find_first_not_of('0');
        digits = first == std::string::npos ? "0" : digits.substr(first);
        if (digits.size() > 8) return std::nullopt;
        return static_cast<int32_t>(static_cast<uint32_t>(std::stoul(digits, nullptr, 16)));
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // std::regex treats the string as bytes; a NUL byte simply fails to match.
    const std::optional<int32_t> expected = Reference(text);
    int32_t value = 0x5A5A5A5A;
    const int code = rtl::Val(text, value);
    if (expected.has_value() != (code == 0)) std::abort();
    if (expected && *expected != value) std::abort();
    if (!expected && value != 0x5A5A5A5A) std::abort();
    try {
        const int32_t parsed = rtl::StrToInt(text);
        if (!expected || parsed != *expected) std::abort();
    } catch (const rtl::EConvertError& e) {
        if (expected) std::abort();
        if (e.Message() != "'" + text + "' is not a valid integer value") std::abort();
    }
    return 0;
}
