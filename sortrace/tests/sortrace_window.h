#pragma once
// sortrace's window for its window tests: a fresh program on a scripted clock, and its grid and
// fields read back.

#include "platform/rtl.h"
#include "sortrace/core.h"
#include "sortrace/window.h"
#include "testsupport/driver.h"

#include <cstddef>
#include <string>
#include <vector>

namespace sortrace::testing {

// Clock readings handed out in turn, so the fields show exactly known times.
inline std::vector<double> readings;
inline size_t nextReading = 0;
inline double ScriptedClock() { return nextReading < readings.size() ? readings[nextReading++] : 0.0; }

inline double At(int h, int m, int s, int ms) { return rtl::EncodeTime(h, m, s, ms); }

struct SortraceWindow : testsupport::DrivenWindow<TForm1> {
    void SetUp() override {
        // A fresh program: generator and sequences as at start.
        rtl::RandSeed() = 0;
        readings.clear();
        nextReading = 0;
        Workbench = SequenceWorkbench(ScriptedClock);
        DrivenWindow::SetUp();
    }
    void TearDown() override {
        DrivenWindow::TearDown();
        Workbench = SequenceWorkbench();
    }

    const std::string& Cell(int col, int row) const { return form->StringGrid1->Cell(col, row); }
    std::vector<int32_t> Column(int col) const {
        std::vector<int32_t> v;
        for (int row = 0; row < SeqLength; ++row) v.push_back(rtl::StrToInt(Cell(col, row)));
        return v;
    }
    bool ColumnEmpty(int col) const {
        for (int row = 0; row < SeqLength; ++row)
            if (!Cell(col, row).empty()) return false;
        return true;
    }
    std::vector<std::string> Fields() const {
        return {form->EditTimeBuble->Text(), form->EditMsBuble->Text(), form->EditTimeQuick->Text(),
                form->EditMSQuick->Text()};
    }
};

}  // namespace sortrace::testing
