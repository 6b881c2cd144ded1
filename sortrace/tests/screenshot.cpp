// The window after its typical use, as the README shows it: a sequence generated and sorted both
// ways.

#include "platform/rtl.h"
#include "sortrace/core.h"
#include "sortrace/window.h"
#include "testsupport/ui.h"

#include <array>
#include <cstddef>

namespace sortrace {

void ShowTypicalUse(TForm1& form) {
    // The picture shows the times of a typical run (docs/benchmarks.md: the bubble method about
    // 35 ms, quicksort below 1 ms), read from a clock that steps by them: measured, they would
    // change the picture, and with it the tracked file, at every run.
    const std::array<double, 4> readings = {rtl::EncodeTime(10, 0, 0, 0), rtl::EncodeTime(10, 0, 0, 35),
                                            rtl::EncodeTime(10, 0, 1, 0), rtl::EncodeTime(10, 0, 1, 0)};
    Workbench = SequenceWorkbench([readings, next = std::size_t{0}]() mutable { return readings[next++ % 4]; });
    testsupport::Click(form.Button1);
    testsupport::Click(form.Button2);
    testsupport::Click(form.Button4);
}

}  // namespace sortrace
