// The grid's window driven by the messages a user's mouse and keys send it, and read back from
// what it paints.

#include "platform/controls.h"
#include "platform/win32/bridge.h"

#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using vcl::TStringGrid;

// The sortrace grid's shape: 4 columns of 75 pixels, 10000 rows of 24, the lines of 1 pixel
// between them, column 0 fixed, no fixed row, only a vertical scroll bar.
constexpr int kCols = 4, kRows = 10000, kColPitch = 76, kRowPitch = 25;

COLORREF Sys(int index) { return GetSysColor(index); }

class Win32Grid : public ::testing::Test {
public:
    // One window holds each case's grid: without a window manager, Wine takes about two seconds to
    // close a top-level window.
    static void SetUpTestSuite() {
        top = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 600, nullptr, nullptr,
                              vcl::win32::Instance(), nullptr);
    }
    static void TearDownTestSuite() { DestroyWindow(top); }

    void SetUp() override {
        ASSERT_TRUE(top);
        parent = std::make_unique<vcl::win32::WindowParent>(top);
        grid = std::make_unique<TStringGrid>(*parent);
        grid->Configure(TStringGrid::Settings{.colCount = kCols,
                                              .rowCount = kRows,
                                              .fixedCols = 1,
                                              .fixedRows = 0,
                                              .defaultColWidth = 75,
                                              .defaultRowHeight = 24,
                                              .verticalScrollBar = true,
                                              .horizontalScrollBar = false,
                                              .columnNames = {"index", "generated values", "sorted"}});
        hwnd = vcl::win32::Handle(grid.get());
        MoveWindow(hwnd, 24, 56, 337, 401, TRUE);
        for (int row = 0; row < kRows; ++row) {
            grid->SetCell(0, row, std::to_string(row + 1));
            grid->SetCell(1, row, std::to_string(kRows - row));
        }
        SetFocus(hwnd);
    }
    void TearDown() override {
        grid.reset();
        parent.reset();
    }

    // The client area as WM_PRINTCLIENT paints it, 0x00RRGGBB words row by row.
    struct Picture {
        int width = 0, height = 0;
        std::vector<uint32_t> words;
        // Outside the picture the answer is CLR_INVALID, which equals no system colour, so a stray
        // coordinate fails a colour comparison instead of reading past the words. Inside, the
        // bytes are reordered for COLORREF: the word 0x00112233 becomes RGB(0x11, 0x22, 0x33),
        // stored as 0x00332211.
        COLORREF At(int x, int y) const {
            if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
            const uint32_t w = words[static_cast<size_t>(y) * width + x];
            return RGB(w >> 16 & 0xFF, w >> 8 & 0xFF, w & 0xFF);
        }
        friend bool operator==(const Picture&, const Picture&) = default;
    };
    // What the window shows on screen, or with print what a full paint of it gives.
    Picture Paint(bool print = true) const {
        RECT r;
        GetClientRect(hwnd, &r);
        Picture p{r.right, r.bottom, {}};
        BITMAPINFO info{};
        // The negative height makes the bitmap top-down, so the first word is the top left pixel.
        // At 32 bits a pixel the rows have no padding, which lets At index them by width alone.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), p.width, -p.height, 1, 32, BI_RGB};
        void* bits = nullptr;
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ old = SelectObject(dc, bitmap);
        if (print) {
            // This path paints the whole client area whatever is invalid, so it shows the grid's
            // state even when the screen lags behind.
            SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        } else {
            HDC screen = GetDC(hwnd);
            // Copies the pixels already on screen; a repaint still pending does not show here.
            BitBlt(dc, 0, 0, p.width, p.height, screen, 0, 0, SRCCOPY);
            ReleaseDC(hwnd, screen);
        }
        // GDI may batch its drawing, so it has to be flushed before the bitmap's memory is read
        // directly.
        GdiFlush();
        const auto* words = static_cast<const uint32_t*>(bits);
        p.words.assign(words, words + static_cast<size_t>(p.width) * p.height);
        // A bitmap must not be deleted while it is selected into a device context.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return p;
    }

    // The scroll position counts from the first scrollable row. It equals the top row here only
    // because the grid has no fixed rows.
    int TopRow() const {
        SCROLLINFO si{sizeof si, SIF_ALL};
        GetScrollInfo(hwnd, SB_VERT, &si);
        return si.nPos;
    }
    // Rows wholly in view.
    int PageRows() const { return Paint().height / kRowPitch; }

    // The cells in view painted as selected (a corner pixel inside each cell, clear of any text
    // or focus frame), as (column, row).
    std::set<std::pair<int, int>> Selected() const {
        const Picture p = Paint();
        std::set<std::pair<int, int>> cells;
        // The condition tests a row's top edge, so a row cut off at the bottom is looked at as
        // well.
        for (int y = 0; y * kRowPitch < p.height; ++y) {
            for (int col = 0; col < kCols; ++col) {
                if (p.At(col * kColPitch + 1, y * kRowPitch + 1) == Sys(COLOR_HIGHLIGHT)) {
                    cells.insert({col, TopRow() + y});
                }
            }
        }
        return cells;
    }
    // Both corners are included. A second corner before the first gives the empty set, which is
    // how Range(0, 0, -1, -1) comes to mean "nothing selected".
    static std::set<std::pair<int, int>> Range(int col1, int row1, int col2, int row2) {
        std::set<std::pair<int, int>> cells;
        for (int col = col1; col <= col2; ++col) {
            for (int row = row1; row <= row2; ++row) cells.insert({col, row});
        }
        return cells;
    }

    // A key pressed and released, with Shift or Ctrl held as the keyboard's state says.
    void Key(int vk, bool shift = false, bool ctrl = false) const {
        BYTE state[256];
        GetKeyboardState(state);
        BYTE held[256];
        std::copy(std::begin(state), std::end(state), held);
        held[VK_SHIFT] = shift ? 0x80 : 0;
        held[VK_CONTROL] = ctrl ? 0x80 : 0;
        SetKeyboardState(held);
        SendMessageW(hwnd, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
        SendMessageW(hwnd, WM_KEYUP, static_cast<WPARAM>(vk), 0xC0000001);
        SetKeyboardState(state);
    }
    // The text on the clipboard, or "(none)" where it holds none.
    std::wstring Clipboard() const {
        std::wstring text = L"(none)";
        if (!OpenClipboard(hwnd)) return L"(not opened)";
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                text = chars;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        return text;
    }
    static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
    // The middle of a cell in view.
    LPARAM CellPoint(int col, int row) const {
        return At(col * kColPitch + kColPitch / 2, (row - TopRow()) * kRowPitch + kRowPitch / 2);
    }
    void Click(LPARAM point, WPARAM keys = 0) const {
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | keys, point);
        SendMessageW(hwnd, WM_LBUTTONUP, keys, point);
    }

    static inline HWND top = nullptr;
    HWND hwnd = nullptr;
    std::unique_ptr<vcl::NativeParent> parent;
    std::unique_ptr<TStringGrid> grid;
};

TEST_F(Win32Grid, FixedColumnIsInTheButtonFaceAndTakesNoSelection) {
    const Picture p = Paint();
    EXPECT_EQ(p.At(1, 1), Sys(COLOR_BTNFACE));
    EXPECT_EQ(p.At(kColPitch + 1, 1), Sys(COLOR_WINDOW));
    // 75 pixels of cell, then the line.
    EXPECT_EQ(p.At(kColPitch - 2, 1), Sys(COLOR_BTNFACE));
    // Pixel 75 is the line right of the cell, and pixel 24 downwards is the line below it; row 1
    // starts at 25.
    EXPECT_NE(p.At(kColPitch - 1, 1), Sys(COLOR_BTNFACE));
    EXPECT_NE(p.At(1, kRowPitch - 1), Sys(COLOR_BTNFACE));
    EXPECT_EQ(p.At(1, kRowPitch), Sys(COLOR_BTNFACE));

    Click(CellPoint(0, 2));
    EXPECT_EQ(Selected(), Range(0, 0, -1, -1)) << "a press on the fixed column selects nothing";
    Click(CellPoint(1, 2));
    EXPECT_EQ(Selected(), Range(1, 2, 1, 2));
    Click(CellPoint(0, 5));
    EXPECT_EQ(Selected(), Range(1, 2, 1, 2)) << "nor does it move the selection";
    // The move to column 0 is clamped back to column 1, so the same single cell is selected again.
    Key(VK_LEFT);
    EXPECT_EQ(Selected(), Range(1, 2, 1, 2)) << "Left stops at the first column that is not fixed";
    EXPECT_EQ(Paint().At(1, 2 * kRowPitch + 1), Sys(COLOR_BTNFACE));
}

TEST_F(Win32Grid, ARangeIsSelectedByShiftWithTheArrowsByDraggingAndByShiftWithAClick) {
    struct Way {
        const char* name;
        std::function<void(const Win32Grid&)> select;
    };
    const Way ways[] = {
        {"Shift+arrows",
         [](const Win32Grid& t) {
             t.Click(t.CellPoint(1, 1));
             t.Key(VK_DOWN, true);
             t.Key(VK_RIGHT, true);
             t.Key(VK_DOWN, true);
         }},
        {"drag",
         [](const Win32Grid& t) {
             SendMessageW(t.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, t.CellPoint(2, 3));
             SendMessageW(t.hwnd, WM_MOUSEMOVE, MK_LBUTTON, t.CellPoint(2, 2));
             SendMessageW(t.hwnd, WM_MOUSEMOVE, MK_LBUTTON, t.CellPoint(1, 1));
             SendMessageW(t.hwnd, WM_LBUTTONUP, 0, t.CellPoint(1, 1));
             // Moving without the button held changes nothing.
             SendMessageW(t.hwnd, WM_MOUSEMOVE, 0, t.CellPoint(3, 6));
         }},
        {"Shift+click",
         [](const Win32Grid& t) {
             t.Click(t.CellPoint(2, 1));
             t.Click(t.CellPoint(1, 3), MK_SHIFT);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Click(CellPoint(3, 8));
        way.select(*this);
        EXPECT_EQ(Selected(), Range(1, 1, 2, 3));
        // Ctrl+C copies the range, tabs between a row's cells (the third column holds none).
        Key('C', false, true);
        EXPECT_EQ(Clipboard(), L"9999\t\r\n9998\t\r\n9997\t");
    }
    // Without a range, the current cell alone; C without Ctrl copies nothing.
    Click(CellPoint(1, 5));
    Key('C', false, true);
    EXPECT_EQ(Clipboard(), L"9995");
    Click(CellPoint(0 + 1, 6));
    Key('C');
    EXPECT_EQ(Clipboard(), L"9995");
}

// A range dragged past the grid's top grows one row up for each movement of the pointer there,
// the view scrolling with it, as a user dragging up the sorted column sees it.
TEST_F(Win32Grid, DraggingAboveTheTopStretchesTheRangeOneRowUpPerMovement) {
    Key(VK_NEXT);
    Key(VK_NEXT);
    const int top = TopRow();
    ASSERT_GT(top, 3);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, CellPoint(2, top + 1));
    for (int step = 1; step <= 3; ++step) {
        SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, At(2 * kColPitch + 10, -5));
        EXPECT_EQ(TopRow(), top - step) << "after " << step << " movements above the top";
        EXPECT_EQ(Selected(), Range(2, top - step, 2, top + 1)) << "after " << step << " movements above the top";
    }
    SendMessageW(hwnd, WM_LBUTTONUP, 0, At(2 * kColPitch + 10, -5));
}

TEST_F(Win32Grid, KeysMoveTheCurrentCellAndTheViewFollowsItToTheLastRow) {
    ASSERT_EQ(GetFocus(), hwnd);
    const int page = PageRows();
    struct Step {
        const char* name;
        int vk;
        bool ctrl;
        std::pair<int, int> then;  // column, row
    };
    // Each step starts from the cell the one before reached, so the order matters. The two steps
    // at the edges expect the cell to stay put.
    const Step steps[] = {
        {"Down", VK_DOWN, false, {1, 1}},
        {"Right", VK_RIGHT, false, {2, 1}},
        {"Home", VK_HOME, false, {1, 1}},
        {"Page Down", VK_NEXT, false, {1, 1 + page}},
        {"Page Up", VK_PRIOR, false, {1, 1}},
        {"Up", VK_UP, false, {1, 0}},
        {"Up at the top", VK_UP, false, {1, 0}},
        {"Ctrl+End", VK_END, true, {3, kRows - 1}},
        {"Down at the bottom", VK_DOWN, false, {3, kRows - 1}},
        {"Ctrl+Home", VK_HOME, true, {1, 0}},
        {"End", VK_END, false, {3, 0}},
    };
    for (const Step& step : steps) {
        Key(step.vk, false, step.ctrl);
        // Selected sees only rows in view, so this also proves that the view followed the cell.
        EXPECT_EQ(Selected(), Range(step.then.first, step.then.second, step.then.first, step.then.second)) << step.name;
    }
    // The view is at the top here, so the text is written to a row out of view and must appear
    // once the grid scrolls to it.
    grid->SetCell(3, kRows - 1, "99995");
    Key(VK_END, false, true);
    ASSERT_EQ(TopRow(), kRows - page) << "the last row is the bottom one in view";
    // The last row's text is painted, in the selected cell's colours.
    const Picture p = Paint();
    // With 15 rows to a page the top row is 9985, so the last row is drawn at 14 * 25 = 350.
    const int y0 = (kRows - 1 - TopRow()) * kRowPitch;
    int ink = 0;
    for (int y = y0; y < y0 + kRowPitch - 1; ++y) {
        for (int x = 3 * kColPitch; x < 4 * kColPitch - 1; ++x) ink += p.At(x, y) == Sys(COLOR_HIGHLIGHTTEXT);
    }
    EXPECT_GT(ink, 15);
}

TEST_F(Win32Grid, TheScrollBarAndTheWheelScrollByRowsAndPages) {
    const int page = PageRows();
    struct Step {
        const char* name;
        UINT message;
        WPARAM wParam;
        int top;
    };
    // The positions build on each other. With a page of 15 they run 1, 16, 15, 18, 15, 9985, 9985,
    // 9970, 0, 0. A notch down has a delta of -120, and -120 * 3 / 120 moves the top by 3 rows.
    const Step steps[] = {
        {"line down", WM_VSCROLL, SB_LINEDOWN, 1},
        {"page down", WM_VSCROLL, SB_PAGEDOWN, 1 + page},
        {"line up", WM_VSCROLL, SB_LINEUP, page},
        {"wheel down a notch", WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), page + 3},
        {"wheel up a notch", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), page},
        {"bottom", WM_VSCROLL, SB_BOTTOM, kRows - page},
        {"past the bottom", WM_VSCROLL, SB_LINEDOWN, kRows - page},
        {"page up", WM_VSCROLL, SB_PAGEUP, kRows - 2 * page},
        {"top", WM_VSCROLL, SB_TOP, 0},
        {"past the top", WM_VSCROLL, SB_LINEUP, 0},
    };
    for (const Step& step : steps) {
        SendMessageW(hwnd, step.message, step.wParam, 0);
        EXPECT_EQ(TopRow(), step.top) << step.name;
    }
    // What is painted follows: the cell selected before scrolling is in view again at its place.
    Click(CellPoint(2, 4));
    SendMessageW(hwnd, WM_VSCROLL, SB_PAGEDOWN, 0);
    // The selection still exists, but row 4 lies above the new top row. The next two scrolls go to
    // 14 and then, clamped, to 0.
    EXPECT_EQ(Selected(), Range(0, 0, -1, -1));
    SendMessageW(hwnd, WM_VSCROLL, SB_LINEUP, 0);
    SendMessageW(hwnd, WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(Selected(), Range(2, 4, 2, 4));
}

TEST_F(Win32Grid, AfterWritesTheGridOnScreenIsWhatAFullPaintShows) {
    // UpdateWindow delivers a pending paint at once, without a message loop, so the screen is up
    // to date when it is copied.
    UpdateWindow(hwnd);
    // The two pictures must agree before the writes, or a difference afterwards would say nothing
    // about them.
    ASSERT_TRUE(Paint(false) == Paint());
    // A whole column written, and single cells in view and out of it.
    for (int row = 0; row < kRows; ++row) grid->SetCell(2, row, std::to_string(row % 97));
    grid->SetCell(1, 3, "1234567");
    grid->SetCell(3, 5, "-42");
    grid->SetCell(3, kRows - 1, "0");
    // Only what the writes invalidated is repainted here. A cell in view whose repaint was never
    // requested would keep its old pixels and differ from the full paint.
    UpdateWindow(hwnd);
    EXPECT_TRUE(Paint(false) == Paint());
}

TEST_F(Win32Grid, TypingEditsNoCellAndNoCellIsAWindow) {
    Click(CellPoint(1, 0));
    const Picture before = Paint();
    // The virtual key codes of the digits equal their character codes, so one value serves all
    // three messages. WM_CHAR is sent explicitly because no message loop translates the keys.
    for (wchar_t c : std::wstring(L"42")) {
        SendMessageW(hwnd, WM_KEYDOWN, c, 1);
        SendMessageW(hwnd, WM_CHAR, c, 1);
        SendMessageW(hwnd, WM_KEYUP, c, 0xC0000001);
    }
    Key(VK_F2);
    Key(VK_RETURN);
    SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, CellPoint(1, 0));
    EXPECT_EQ(grid->Cell(1, 0), "10000");
    // The pictures cover the selection and the focus frame too, so the keys and the double click
    // may not move the current cell either.
    EXPECT_TRUE(Paint() == before);
    // An editor placed in a cell would show up as a child window.
    EXPECT_EQ(GetWindow(hwnd, GW_CHILD), nullptr);
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_FALSE(style & WS_HSCROLL);
}

TEST_F(Win32Grid, AScreenReaderHearsWhatEachColumnHolds) {
    IAccessible* accessible = nullptr;
    // The client object takes its name from the window text, which Configure sets to the column
    // names joined by commas. Three names for four columns are fine, as the names are joined
    // without regard to the column count.
    ASSERT_EQ(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&accessible)),
              S_OK);
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    EXPECT_EQ(accessible->get_accName(self, &name), S_OK);
    // A missing name is compared as empty text, so it fails the expectation instead of passing a
    // null pointer on.
    EXPECT_EQ(vcl::win32::Narrow(name ? name : L""), "index, generated values, sorted");
    // The caller owns the returned string, and SysFreeString accepts null.
    SysFreeString(name);
    accessible->Release();
}

}  // namespace
