// The grid until its own window is written: the texts held by column, in a plain window that
// shows none of them. Built only where grid.cpp is missing.

#include "platform/controls.h"

#include "platform/win32/bridge.h"

#include <memory>

namespace vcl {

namespace {

class PendingGrid final : public NativeHandle {
public:
    // The default settings are applied at once, so the counts and the column store agree before a
    // caller configures the grid.
    explicit PendingGrid(NativeParent& parent) {
        Attach(CreateWindowExW(WS_EX_CLIENTEDGE, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent.Handle(),
                               nullptr, win32::Instance(), nullptr));
        Configure(TStringGrid::Settings{});
    }
    void Configure(const TStringGrid::Settings& s) {
        cols = s.colCount;
        rows = s.rowCount;
        // Each column starts as an empty vector, which stands for "never written". Configuring
        // again drops the texts held, even when the counts stay the same.
        columns.assign(static_cast<size_t>(cols), {});
    }
    int cols = 0;
    int rows = 0;
    std::vector<std::vector<std::string>> columns;
};

// The cast is unchecked. It holds because the constructor below gives every TStringGrid a
// PendingGrid as its native half.
PendingGrid& GridOf(const TStringGrid& grid) { return static_cast<PendingGrid&>(grid.Native()); }

}  // namespace

TStringGrid::TStringGrid(NativeParent& parent) : TControl(std::make_unique<PendingGrid>(parent)) {}
void TStringGrid::Configure(const Settings& settings) { GridOf(*this).Configure(settings); }
int TStringGrid::ColCount() const { return GridOf(*this).cols; }
int TStringGrid::RowCount() const { return GridOf(*this).rows; }

const std::string& TStringGrid::Cell(int col, int row) const {
    // The result is a reference, so the empty text must outlive the call.
    static const std::string none;
    const PendingGrid& g = GridOf(*this);
    if (col < 0 || row < 0 || col >= g.cols || row >= g.rows) return none;
    const auto& column = g.columns[static_cast<size_t>(col)];
    return column.empty() ? none : column[static_cast<size_t>(row)];
}

void TStringGrid::SetCell(int col, int row, std::string_view text) {
    PendingGrid& g = GridOf(*this);
    if (col < 0 || row < 0 || col >= g.cols || row >= g.rows) return;
    auto& column = g.columns[static_cast<size_t>(col)];
    // The first write sizes the column for all rows, so a later read of a valid row stays in
    // range: with 3 rows, a write to row 1 leaves rows 0 and 2 as empty strings.
    if (column.empty()) column.resize(static_cast<size_t>(g.rows));
    column[static_cast<size_t>(row)].assign(text);
}

}  // namespace vcl
