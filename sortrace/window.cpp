/*
 * Builds the sorting window from a layout table and answers its three buttons. The table names
 * each control and the handler of its click; the constructor ties those names to the member
 * pointers and methods. A handler first lets the global Workbench generate or sort, then copies
 * the result into its grid columns: 0 and 1 for index and source, 2 for bubble sort, 3 for
 * quicksort.
 */
#include "sortrace/window.h"

#include "sortrace/core.h"
#include "platform/rtl.h"

namespace sortrace {

// The names are plain strings that must match the layout table, the published ones its OnClick
// entries; the compiler does not notice a mismatch.
TForm1::TForm1() {
    Field("StringGrid1", StringGrid1);
    Field("Button2", Button2);
    Field("Button1", Button1);
    Field("Button4", Button4);
    Field("EditTimeBuble", EditTimeBuble);
    Field("StaticText1", StaticText1);
    Field("EditMsBuble", EditMsBuble);
    Field("StaticText3", StaticText3);
    Field("StaticText2", StaticText2);
    Field("EditTimeQuick", EditTimeQuick);
    Field("EditMSQuick", EditMSQuick);
    Field("StaticText4", StaticText4);
    Publish("Generovani", &TForm1::Generovani);
    Publish("BublinovaMetoda", &TForm1::BublinovaMetoda);
    Publish("QuickSort", &TForm1::QuickSort);
}

// Each row gives name, kind, left, top, width, height and caption or initial text, then options
// and events. The table is built on the first call and lives until the program ends, so the
// reference stays valid. The grid's rowCount has to agree with SeqLength, since the handlers write
// rows 0 to SeqLength - 1.
const shell::LayoutTable& TForm1::Layout() {
    using shell::Kind;
    // clang-format off
    static const shell::LayoutTable table = {
        {"Form1", Kind::TForm, 143, 141, 391, 595, "Uspořádání posloupnosti", {}, {}},
        {"StringGrid1", Kind::TStringGrid, 24, 56, 337, 401, "",
         {.tabOrder = 0,
          .grid = vcl::TStringGrid::Settings{.colCount = 4,
                                             .rowCount = 10000,
                                             .fixedRows = 0,
                                             .defaultColWidth = 75,
                                             .defaultRowHeight = 24,
                                             .horizontalScrollBar = false,
                                             .columnNames = {"index", "generated values", "BubleSort result",
                                                             "QuickSort result"}}},
         {}},
        {"Button2", Kind::TButton, 176, 16, 73, 33, "BubleSort", {.tabOrder = 1}, {{"OnClick", "BublinovaMetoda"}}},
        {"Button1", Kind::TButton, 104, 16, 73, 33, "Generování", {.tabOrder = 2}, {{"OnClick", "Generovani"}}},
        {"Button4", Kind::TButton, 256, 16, 73, 33, "QuickSort", {.tabOrder = 3}, {{"OnClick", "QuickSort"}}},
        {"EditTimeBuble", Kind::TEdit, 176, 488, 73, 21, "0", {.tabOrder = 4, .name = "BubleSort time"}, {}},
        {"StaticText1", Kind::TStaticText, 176, 464, 23, 17, "time", {.tabOrder = 5}, {}},
        {"EditMsBuble", Kind::TEdit, 176, 520, 49, 21, "0", {.tabOrder = 6, .name = "BubleSort time in ms"}, {}},
        {"StaticText3", Kind::TStaticText, 232, 520, 17, 17, "ms", {.tabOrder = 7}, {}},
        {"StaticText2", Kind::TStaticText, 264, 464, 23, 17, "time", {.tabOrder = 8}, {}},
        {"EditTimeQuick", Kind::TEdit, 256, 488, 73, 21, "0", {.tabOrder = 9, .name = "QuickSort time"}, {}},
        {"EditMSQuick", Kind::TEdit, 256, 520, 49, 21, "0", {.tabOrder = 10, .name = "QuickSort time in ms"}, {}},
        {"StaticText4", Kind::TStaticText, 312, 520, 17, 17, "ms", {.tabOrder = 11}, {}},
    };
    // clang-format on
    return table;
}

namespace {

// Writes seq[1..SeqLength] as decimal text into one grid column, rows 0 to SeqLength - 1.
void ShowColumn(vcl::TStringGrid& grid, int col, const Sequence& seq) {
    // Sequences count from 1 and grid rows from 0: seq[1] goes to row 0, seq[10000] to row 9999.
    for (int32_t i = 1; i <= SeqLength; ++i) grid.SetCell(col, i - 1, rtl::IntToStr(seq[i]));
}

}  // namespace

// Leaves columns 2 and 3 and the time fields alone, so they keep the results of the previous
// sequence until the next sort.
void TForm1::Generovani(vcl::TObject*) {
    Workbench.GenerateSeq();
    for (int32_t i = 1; i <= SeqLength; ++i) {
        StringGrid1->SetCell(0, i - 1, rtl::IntToStr(i));
        StringGrid1->SetCell(1, i - 1, rtl::IntToStr(Workbench.SourceSeq[i]));
    }
}

void TForm1::BublinovaMetoda(vcl::TObject*) {
    // The timing is complete before the grid is touched, so writing 10000 cells does not count
    // towards it.
    const SortTiming T = Workbench.BubbleSortSeq();
    ShowColumn(*StringGrid1, 2, Workbench.BubbleSeq);
    EditTimeBuble->SetText(ElapsedText(T));
    EditMsBuble->SetText(rtl::IntToStr(ElapsedMs(T)));
}

// Writes just column 3 and the quicksort fields, so the two sorts can run in either order and
// their results stand side by side.
void TForm1::QuickSort(vcl::TObject*) {
    const SortTiming T = Workbench.QuickSortSeq();
    ShowColumn(*StringGrid1, 3, Workbench.QuickSeq);
    EditTimeQuick->SetText(ElapsedText(T));
    EditMSQuick->SetText(rtl::IntToStr(ElapsedMs(T)));
}

}  // namespace sortrace
