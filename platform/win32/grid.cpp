// The grid on Win32: a window class of its own that draws the cells it shows and keeps the current
// cell and the selected range itself. The system's list view offers no cell selection (even in
// owner-data mode it selects whole rows) and no fixed column, so a small window that paints only
// the visible rows is simpler than bending it: ten thousand rows cost nothing until shown, and no
// cell is a window of its own. The texts are the control's own; the window only reads them when
// it paints.

#include "platform/win32/bridge.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vcl::win32 {

namespace {

constexpr wchar_t kGridClass[] = L"VclStringGrid";
// The line between two cells, right of and below each one.
constexpr int kLine = 1;
// Rows the mouse wheel scrolls per notch.
constexpr int kWheelRows = 3;

struct Cell {
    int col = -1;
    int row = -1;
};

bool KeyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

class GridWindow final : public ChildControl<NativeGrid> {
public:
    GridWindow(HWND parent, TStringGrid& owner) : owner_(owner) {
        static const bool registered = RegisterChildClass(kGridClass, &Procedure);
        (void)registered;
        Attach(CreateWindowExW(WS_EX_CLIENTEDGE, kGridClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0,
                               parent, nullptr, Instance(), nullptr));
    }

    void Configure(const TGridSettings& s) override {
        cols_ = std::max(s.colCount, 0);
        rows_ = std::max(s.rowCount, 0);
        fixedCols_ = std::clamp(s.fixedCols, 0, cols_);
        fixedRows_ = std::clamp(s.fixedRows, 0, rows_);
        colPitch_ = std::max(s.defaultColWidth, 0) + kLine;
        rowPitch_ = std::max(s.defaultRowHeight, 0) + kLine;
        topRow_ = fixedRows_;
        current_ = {};
        anchor_ = {};
        selected_ = false;
        // Columns are drawn from the left edge and cut off at the right: the grid scrolls by rows.
        LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE) & ~static_cast<LONG_PTR>(WS_HSCROLL | WS_VSCROLL);
        if (s.verticalScrollBar) style |= WS_VSCROLL;
        SetWindowLongPtrW(Handle(), GWL_STYLE, style);
        SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        // No header is shown; a screen reader hears what each column holds as the grid's name.
        std::string names;
        for (const std::string& name : s.columnNames) names += (names.empty() ? "" : ", ") + name;
        SetWindowTextW(Handle(), Widen(names).c_str());
        UpdateScrollBar();
        InvalidateRect(Handle(), nullptr, TRUE);
    }

    bool InvalidateColumn(int col, int row) override {
        RECT r;
        if (!CellRect(col, row, r)) return false;
        const RECT column{r.left, 0, r.right, clientHeight_};
        InvalidateRect(Handle(), &column, FALSE);
        return true;
    }

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = static_cast<GridWindow*>(FromHandle(hwnd));
        if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
        switch (message) {
        case WM_ERASEBKGND:
            return 1;  // the paint covers the whole client area
        case WM_PAINT: {
            self->owner_.Painting();
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            self->Paint(dc, ps.rcPaint);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_PRINTCLIENT: {
            RECT r;
            GetClientRect(hwnd, &r);
            self->Paint(reinterpret_cast<HDC>(wParam), r);
            return 0;
        }
        case WM_SETFONT:
            self->font_ = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(self->font_);
        case WM_SIZE:
            self->clientHeight_ = HIWORD(lParam);
            self->UpdateScrollBar();
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_GETDLGCODE:
            // The arrows move between cells, and typed characters stay in the grid (where they
            // change nothing) instead of pressing a button whose accelerator they match.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
            self->TakeFocus();
            return 0;
        case WM_KILLFOCUS:
            self->InvalidateCell(self->current_);
            return 0;
        case WM_KEYDOWN:
            if (self->Key(static_cast<int>(wParam))) return 0;
            break;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            self->Press(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), (wParam & MK_SHIFT) != 0);
            SetCapture(hwnd);
            return 0;
        case WM_MOUSEMOVE:
            if (GetCapture() == hwnd && (wParam & MK_LBUTTON)) self->Drag(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() == hwnd) ReleaseCapture();
            return 0;
        case WM_VSCROLL:
            self->Scroll(LOWORD(wParam));
            return 0;
        case WM_MOUSEWHEEL:
            self->ScrollTo(self->topRow_ - GET_WHEEL_DELTA_WPARAM(wParam) * kWheelRows / WHEEL_DELTA);
            return 0;
        default:
            break;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    bool Valid(int col, int row) const { return col >= 0 && row >= 0 && col < cols_ && row < rows_; }

    // ---- Geometry: fixed rows at the top, then the scrollable rows from topRow_ on.

    int ClientHeight() const { return clientHeight_; }
    // Scrollable rows wholly in view; at least one, so a page always moves.
    int PageRows() const { return std::max(1, (ClientHeight() - fixedRows_ * rowPitch_) / std::max(rowPitch_, 1)); }
    int MaxTopRow() const { return std::max(fixedRows_, rows_ - PageRows()); }

    int RowTop(int row) const { return row < fixedRows_ ? row * rowPitch_ : (fixedRows_ + row - topRow_) * rowPitch_; }
    // The cell's rectangle without its lines; false where it is out of view.
    bool CellRect(int col, int row, RECT& r) const {
        if (!Valid(col, row) || (row >= fixedRows_ && row < topRow_)) return false;
        const int top = RowTop(row);
        if (top >= ClientHeight()) return false;
        r = {col * colPitch_, top, (col + 1) * colPitch_ - kLine, top + rowPitch_ - kLine};
        return true;
    }
    // The cell at a point of the client area, the lines right of and below a cell counting as its
    // own; rows past the bottom edge continue below it. col is -1 right of the last column.
    Cell CellAt(int x, int y) const {
        Cell c;
        c.col = x < 0 || colPitch_ <= 0 ? -1 : x / colPitch_;
        if (c.col >= cols_) c.col = -1;
        if (rowPitch_ <= 0) return c;
        const int fixedHeight = fixedRows_ * rowPitch_;
        c.row = y < fixedHeight ? std::max(y, 0) / rowPitch_ : topRow_ + (y - fixedHeight) / rowPitch_;
        return c;
    }

    void InvalidateCell(Cell c) {
        RECT r;
        if (CellRect(c.col, c.row, r)) InvalidateRect(Handle(), &r, FALSE);
    }

    bool InSelection(int col, int row) const {
        return selected_ && col >= std::min(anchor_.col, current_.col) && col <= std::max(anchor_.col, current_.col) &&
               row >= std::min(anchor_.row, current_.row) && row <= std::max(anchor_.row, current_.row);
    }

    // ---- Painting

    void Paint(HDC dc, const RECT& clip) {
        const HGDIOBJ oldFont = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SetBkMode(dc, OPAQUE);
        RECT client;
        GetClientRect(Handle(), &client);
        const HBRUSH lines = GetSysColorBrush(COLOR_BTNSHADOW);
        const bool focused = GetFocus() == Handle();
        int bottom = 0;
        const int shown = std::min(rows_, topRow_ + PageRows() + 1);
        for (int row = 0; row < shown; ++row) {
            if (row >= fixedRows_ && row < topRow_) row = topRow_;
            if (row >= shown) break;
            RECT r;
            for (int col = 0; col < cols_ && CellRect(col, row, r); ++col) {
                bottom = r.bottom + kLine;
                const RECT withLines{r.left, r.top, r.right + kLine, r.bottom + kLine};
                RECT unused;
                if (!IntersectRect(&unused, &withLines, &clip)) continue;
                const bool fixed = col < fixedCols_ || row < fixedRows_;
                const bool selected = !fixed && InSelection(col, row);
                SetBkColor(dc, GetSysColor(fixed ? COLOR_BTNFACE : selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
                SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
                const std::wstring text = Widen(owner_.Cell(col, row));
                const int y = r.top + (r.bottom - r.top - metrics.tmHeight) / 2;
                ExtTextOutW(dc, r.left + 2, y, ETO_OPAQUE | ETO_CLIPPED, &r, text.c_str(),
                            static_cast<UINT>(text.size()), nullptr);
                const RECT right{r.right, r.top, r.right + kLine, r.bottom + kLine};
                const RECT below{r.left, r.bottom, r.right, r.bottom + kLine};
                FillRect(dc, &right, lines);
                FillRect(dc, &below, lines);
                if (focused && col == current_.col && row == current_.row) DrawFocusRect(dc, &r);
            }
        }
        // Right of the last column and below the last row: the window's colour.
        const HBRUSH window = GetSysColorBrush(COLOR_WINDOW);
        const RECT right{cols_ * colPitch_, 0, client.right, client.bottom};
        const RECT below{0, bottom, client.right, client.bottom};
        if (right.left < right.right) FillRect(dc, &right, window);
        if (below.top < below.bottom) FillRect(dc, &below, window);
        SelectObject(dc, oldFont);
    }

    // ---- Scrolling

    void UpdateScrollBar() {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        si.nMax = std::max(rows_ - fixedRows_ - 1, 0);
        si.nPage = static_cast<UINT>(PageRows());
        si.nPos = topRow_ - fixedRows_;
        SetScrollInfo(Handle(), SB_VERT, &si, TRUE);
        const int clamped = std::clamp(topRow_, fixedRows_, MaxTopRow());
        if (clamped != topRow_) ScrollTo(clamped);
    }

    void ScrollTo(int top) {
        top = std::clamp(top, fixedRows_, MaxTopRow());
        if (top == topRow_) return;
        topRow_ = top;
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_POS;
        si.nPos = topRow_ - fixedRows_;
        SetScrollInfo(Handle(), SB_VERT, &si, TRUE);
        InvalidateRect(Handle(), nullptr, FALSE);
    }

    void Scroll(int request) {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(Handle(), SB_VERT, &si);
        switch (request) {
        case SB_LINEUP:
            ScrollTo(topRow_ - 1);
            break;
        case SB_LINEDOWN:
            ScrollTo(topRow_ + 1);
            break;
        case SB_PAGEUP:
            ScrollTo(topRow_ - PageRows());
            break;
        case SB_PAGEDOWN:
            ScrollTo(topRow_ + PageRows());
            break;
        case SB_TOP:
            ScrollTo(fixedRows_);
            break;
        case SB_BOTTOM:
            ScrollTo(MaxTopRow());
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            ScrollTo(fixedRows_ + si.nTrackPos);
            break;
        default:
            break;
        }
    }

    void ScrollIntoView(int row) {
        if (row < fixedRows_) return;
        if (row < topRow_)
            ScrollTo(row);
        else if (row >= topRow_ + PageRows())
            ScrollTo(row - PageRows() + 1);
    }

    // ---- The current cell and the selection

    bool HasCells() const { return fixedCols_ < cols_ && fixedRows_ < rows_; }

    // A grid without a current cell takes the first cell of its top visible row that is not
    // fixed, so the arrow and page keys move and scroll at once.
    void TakeFocus() {
        if (current_.col < 0 && HasCells()) current_ = {fixedCols_, topRow_};
        InvalidateCell(current_);
    }

    // Makes a cell the current one; extend keeps the selection's other corner where it is.
    void MoveTo(Cell c, bool extend) {
        c.col = std::clamp(c.col, fixedCols_, cols_ - 1);
        c.row = std::clamp(c.row, fixedRows_, rows_ - 1);
        if (!extend || !selected_) anchor_ = extend && current_.col >= 0 ? current_ : c;
        current_ = c;
        selected_ = true;
        ScrollIntoView(c.row);
        // The old and new ranges may differ anywhere on screen.
        InvalidateRect(Handle(), nullptr, FALSE);
    }

    bool Key(int key) {
        if (key == 'C' && KeyHeld(VK_CONTROL) && !KeyHeld(VK_MENU)) {
            Copy();
            return true;
        }
        if (!HasCells()) return false;
        if (current_.col < 0) current_ = {fixedCols_, topRow_};
        const bool ctrl = KeyHeld(VK_CONTROL);
        Cell c = current_;
        switch (key) {
        case VK_UP:
            --c.row;
            break;
        case VK_DOWN:
            ++c.row;
            break;
        case VK_LEFT:
            --c.col;
            break;
        case VK_RIGHT:
            ++c.col;
            break;
        case VK_PRIOR:
            c.row -= PageRows();
            break;
        case VK_NEXT:
            c.row += PageRows();
            break;
        case VK_HOME:
            c.col = fixedCols_;
            if (ctrl) c.row = fixedRows_;
            break;
        case VK_END:
            c.col = cols_ - 1;
            if (ctrl) c.row = rows_ - 1;
            break;
        default:
            return false;
        }
        if (key == VK_PRIOR || key == VK_NEXT) ScrollTo(topRow_ + (key == VK_NEXT ? PageRows() : -PageRows()));
        MoveTo(c, KeyHeld(VK_SHIFT));
        return true;
    }

    // Puts the selected range on the clipboard, or the current cell where nothing is selected.
    void Copy() const {
        if (current_.col < 0) return;
        const Cell from = selected_ ? anchor_ : current_;
        const std::wstring text = Widen(owner_.RangeText(from.col, from.row, current_.col, current_.row));
        // Text on the clipboard ends its lines with CR LF, as Windows' own programs read it.
        std::wstring lines;
        for (const wchar_t c : text) {
            if (c == L'\n') lines += L'\r';
            lines += c;
        }
        if (!OpenClipboard(Handle())) return;
        EmptyClipboard();
        const size_t bytes = (lines.size() + 1) * sizeof(wchar_t);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        void* at = memory ? GlobalLock(memory) : nullptr;
        if (at) {
            std::memcpy(at, lines.c_str(), bytes);
            GlobalUnlock(memory);
        }
        // The clipboard owns the memory once it holds it.
        if (memory && (!at || !SetClipboardData(CF_UNICODETEXT, memory))) GlobalFree(memory);
        CloseClipboard();
    }

    // A press on a fixed cell or beside the cells leaves the current cell and the selection as
    // they are; on any other cell it makes that cell current, or with Shift extends the range.
    void Press(int x, int y, bool shift) {
        const Cell c = CellAt(x, y);
        dragging_ = false;
        if (c.col < fixedCols_ || c.row < fixedRows_ || c.row >= rows_) return;
        dragging_ = true;
        MoveTo(c, shift);
    }

    // Dragging with the left button held stretches the range from the pressed cell to the cell
    // under the pointer; past the top or bottom edge that cell is one out of view, scrolled to.
    void Drag(int x, int y) {
        if (!dragging_) return;
        Cell c = CellAt(std::max(x, 0), y);
        if (c.col < 0) c.col = cols_ - 1;
        if (y < fixedRows_ * rowPitch_) c.row = topRow_ - 1;
        if (c.col == current_.col && c.row == current_.row) return;
        MoveTo(c, true);
    }

    HFONT font_ = nullptr;
    int clientHeight_ = 0;
    int cols_ = 0;
    int rows_ = 0;
    int fixedCols_ = 0;
    int fixedRows_ = 0;
    int colPitch_ = 1;
    int rowPitch_ = 1;
    int topRow_ = 0;
    Cell current_;
    Cell anchor_;
    bool selected_ = false;
    bool dragging_ = false;
    TStringGrid& owner_;
};

}  // namespace

std::unique_ptr<NativeGrid> MakeGridWindow(HWND parent, TStringGrid& owner) {
    return std::make_unique<GridWindow>(parent, owner);
}

}  // namespace vcl::win32
