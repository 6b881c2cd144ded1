/*
 * Checks the text conversion between UTF-8 and UTF-16: valid text must survive in both directions,
 * embedded nulls included, and a malformed unit must become U+FFFD while its neighbours stay.
 */
#include "platform/win32/bridge.h"

#include <gtest/gtest.h>

namespace {

using vcl::win32::Narrow;
using vcl::win32::Widen;

TEST(Win32Text, Utf8AndUtf16MeetBothWays) {
    struct Case {
        std::string utf8;
        std::wstring utf16;
    };
    const Case cases[] = {
        {"", L""},
        {"Vypo\xC4\x8D\x65t", L"Vypo\u010Det"},
        // Outside the basic plane: a surrogate pair.
        {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Widen(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Narrow(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(Win32Text, BrokenSequencesBecomeReplacementCharacters) {
    // The literal is split because a hex escape takes every hex digit after it, and b is one.
    EXPECT_EQ(Widen("a\xFF"
                    "b"),
              L"a\uFFFDb");
    EXPECT_EQ(Narrow(std::wstring(L"a\xD800"
                                  L"b")),
              "a\xEF\xBF\xBD"
              "b");
}

}  // namespace
