// Shows the clock as the user's locale has it, one line each: the locale the C library took for
// times from the environment, then 13:05:09 and midnight as the program's own clock writes them.
#include "platform/rtl.h"

#include <clocale>
#include <cstdio>

// The C library's newlocale does not free the list of folders it made from LOCPATH when it finds
// the locale there, and this program always runs with LOCPATH set: the leak checker of the
// sanitizer build is told so here, where nothing else can hide behind it. The allocating routine
// is __argz_add_sep to one symbolizer and argz_add_sep to another; a pattern matches within a name.
extern "C" const char* __lsan_default_suppressions() { return "leak:argz_add_sep\n"; }

int main() {
    const char* locale = std::setlocale(LC_TIME, "");
    std::printf("%s\n%s\n%s\n", locale ? locale : "(none)", rtl::TimeToStr(rtl::EncodeTime(13, 5, 9, 0)).c_str(),
                rtl::TimeToStr(0.0).c_str());
    return 0;
}
