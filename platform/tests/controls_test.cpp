// The controls' rules that are the same on every toolkit, on a toolkit of the test's own that
// keeps what the controls ask of it: no window is made.

#include "platform/controls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace vcl;

namespace {

// What a control's part on this toolkit keeps: its place.
template <class F>
class Part : public F {
public:
    // Reads back the last bounds given, unchanged, so no toolkit rounding or layout comes between
    // a control and the place a test sets.
    TBounds Bounds() const override { return bounds; }
    void SetBounds(const TBounds& b) override { bounds = b; }
    TBounds bounds;
};

class Button final : public Part<NativeButton> {
public:
    // Drops the text, so a caption that a test reads back from the control must have been kept by
    // the control itself.
    void SetCaption(std::string_view) override {}
};

class Edit final : public Part<NativeEdit> {
public:
    // Unlike the captions, the text is held here in the part, the way a real edit field holds what
    // the user types.
    std::string Text() const override { return text; }
    void SetText(std::string_view t) override { text = t; }
    std::string text;
};

class StaticText final : public Part<NativeStaticText> {
public:
    void SetCaption(std::string_view) override {}
};

// Counts paint requests but never paints, so a test has to call MarkShown on the canvas itself to
// say that the surface has been shown.
class Image final : public Part<NativeImage> {
public:
    void Invalidate() override { ++invalidations; }
    void Repaint() override {}
    void TextDrawn(std::string_view) override {}
    int invalidations = 0;
};

class Grid final : public Part<NativeGrid> {
public:
    void Configure(const TGridSettings&) override { ++configurations; }
    // Logs every request, also the ones it refuses. The result tells the grid whether a paint will
    // follow: after false the grid must not count the column as already asked for, or a later
    // write in view would never be shown.
    bool InvalidateColumn(int col, int row) override {
        asked.emplace_back(col, row);
        return inView;
    }
    int configurations = 0;
    // Whether the cells are in view, so that a request to paint them is made.
    bool inView = true;
    // Column and row of each request, in the order made.
    std::vector<std::pair<int, int>> asked;
};

// Hands out the parts it makes, for the test to look into.
class Parent final : public NativeParent {
public:
    std::unique_ptr<NativeButton> MakeButton(TButton&) override { return std::make_unique<Button>(); }
    std::unique_ptr<NativeEdit> MakeEdit(TEdit&) override { return std::make_unique<Edit>(); }
    std::unique_ptr<NativeStaticText> MakeStaticText(TStaticText&) override { return std::make_unique<StaticText>(); }
    // The raw pointer is taken before the part is handed over. The control owns the part, so the
    // pointer is good only while that control lives.
    std::unique_ptr<NativeImage> MakeImage(TImage&) override {
        auto part = std::make_unique<Image>();
        image = part.get();
        return part;
    }
    std::unique_ptr<NativeGrid> MakeGrid(TStringGrid&) override {
        auto part = std::make_unique<Grid>();
        grid = part.get();
        return part;
    }
    // Null until a control of the kind is made, and overwritten by the next one, which is why each
    // test makes a single image or grid per Parent.
    Image* image = nullptr;
    Grid* grid = nullptr;
};

// Only the counts are named; the other settings keep the defaults of TGridSettings.
TGridSettings Shape(int cols, int rows) { return {.colCount = cols, .rowCount = rows}; }

}  // namespace

TEST(Grid, HoldsExactlyTheTextsWrittenAndNothingOutsideItsCells) {
    Parent parent;
    TStringGrid grid(parent);
    grid.Configure(Shape(3, 4));
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Cell(1, 2), "") << "a column holds no text before its first write";
    grid.SetCell(1, 2, "first");
    grid.SetCell(1, 2, "second");
    EXPECT_EQ(grid.Cell(1, 2), "second");
    EXPECT_EQ(grid.Cell(1, 1), "");
    // For 3 columns and 4 rows, column 3 and row 4 are the first ones past the end. The last pair
    // holds the extremes of int; the lowest is written as a subtraction because 2147483648 does
    // not fit in an int.
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 4}, {-2147483647 - 1, 2147483647}};
    for (const auto& [col, row] : outside) {
        grid.SetCell(col, row, "x");
        EXPECT_EQ(grid.Cell(col, row), "") << col << ", " << row;
    }
    // A new shape starts without texts.
    grid.Configure(Shape(2, 2));
    EXPECT_EQ(grid.Cell(1, 1), "");
    EXPECT_EQ(parent.grid->configurations, 3) << "the made grid's shape, then each Configure";
}

TEST(Grid, AsksOncePerColumnUntilItIsPaintedAndAgainWhereACellWasOutOfView) {
    Parent parent;
    TStringGrid grid(parent);
    grid.Configure(Shape(3, 100));
    Grid& part = *parent.grid;
    // A hundred writes to column 1 leave one request, which names the row of the first write, 0.
    for (int row = 0; row < 100; ++row) grid.SetCell(1, row, "v");
    grid.SetCell(2, 5, "w");
    EXPECT_EQ(part.asked, (std::vector<std::pair<int, int>>{{1, 0}, {2, 5}})) << "one request per column";
    // Stands for the toolkit starting a paint: it clears the pending requests, so the next write
    // to a column asks anew.
    grid.Painting();
    grid.SetCell(1, 7, "again");
    EXPECT_EQ(part.asked.back(), (std::pair<int, int>{1, 7})) << "a write after the paint asks again";
    EXPECT_EQ(part.asked.size(), 3u);
    // Where the written cell is out of view nothing was asked for, so the next write asks again.
    grid.Painting();
    // Must be set before the write, since the grid learns of it only from the result of
    // InvalidateColumn.
    part.inView = false;
    grid.SetCell(0, 90, "hidden");
    part.inView = true;
    grid.SetCell(0, 1, "shown");
    grid.SetCell(0, 2, "shown too");
    // Three requests from before, the refused one for row 90 and the one for row 1 make five. Row
    // 2 adds none, because the request for row 1 was accepted and is still pending.
    EXPECT_EQ(part.asked.size(), 5u);
    EXPECT_EQ(part.asked.back(), (std::pair<int, int>{0, 1}));
}

TEST(Grid, ARangeIsCopiedAsTabSeparatedRowsJoinedByNewlines) {
    Parent parent;
    TStringGrid grid(parent);
    grid.Configure(Shape(4, 5));
    // Each text is its column digit followed by its row digit, so "12" is column 1, row 2, and
    // swapped indexes would show in the result.
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 5; ++row) grid.SetCell(col, row, std::to_string(col) + std::to_string(row));
    // An empty cell inside a range must still keep its place: row 3 of columns 1 to 3 reads "13",
    // two tabs, "33".
    grid.SetCell(2, 3, "");
    struct Case {
        int left, top, right, bottom;
        std::string text;
    };
    const Case cases[] = {
        {1, 1, 1, 1, "11"},
        {1, 2, 3, 3, "12\t22\t32\n13\t\t33"},
        {3, 3, 1, 2, "12\t22\t32\n13\t\t33"},  // corners given the other way round
        {2, 0, 2, 4, "20\n21\n22\n\n24"},
        {3, 4, 9, 9, "34"},  // cells outside the grid left out
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.RangeText(c.left, c.top, c.right, c.bottom), c.text)
            << c.left << "," << c.top << " to " << c.right << "," << c.bottom;
}

TEST(Image, MakesItsSurfaceAtFirstUseAtItsSizeThenAndAsksForAPaintAtEachChange) {
    Parent parent;
    TImage image(parent);
    image.SetBounds(4, 5, 30, 20);
    // Set before the first call of Canvas(), because the font of the new surface is expected to
    // carry this value.
    image.PixelsPerInch = 120;
    EXPECT_FALSE(image.HasCanvas());
    EXPECT_EQ(parent.image->invalidations, 0) << "nothing to paint before the surface";
    TCanvas& canvas = image.Canvas();
    EXPECT_TRUE(image.HasCanvas());
    EXPECT_EQ(canvas.Width(), 30);
    EXPECT_EQ(canvas.Height(), 20);
    EXPECT_EQ(canvas.Pixel(29, 19), clWhite);
    EXPECT_EQ(canvas.Font.PixelsPerInch, 120);
    EXPECT_EQ(parent.image->invalidations, 1) << "the new surface is shown";
    // The surface keeps its size when the control's changes.
    image.SetBounds(4, 5, 50, 50);
    // Compares addresses: a reference taken earlier must stay good after the control is resized.
    EXPECT_EQ(&image.Canvas(), &canvas);
    EXPECT_EQ(image.Canvas().Width(), 30);
    // One request while the surface has not been shown, however much it changes.
    canvas.MarkShown();
    // The first write after MarkShown raises the count from 1 to 2; the second finds a request
    // pending and adds none. The next MarkShown lets one more through, giving 3.
    canvas.SetPixel(1, 1, clRed);
    canvas.SetPixel(2, 1, clRed);
    EXPECT_EQ(parent.image->invalidations, 2);
    canvas.MarkShown();
    canvas.SetPixel(3, 1, clRed);
    EXPECT_EQ(parent.image->invalidations, 3);
}

TEST(Image, APressFromOutsideReachesItOnlyWhileTheLeftButtonPressedOnItIsHeld) {
    struct Press {
        TMouseButton button;
        TShiftState held;  // the buttons held at the press, this one included
        int x, y;
        bool reaches;
    };
    struct Case {
        const char* what;
        std::vector<Press> presses;
    };
    // The image is 10 by 10, so 0 to 9 lie inside and 10 or -1 is already outside. In the last
    // case the left press at 20, 3 ends the hold begun at 3, 3, so the right press is refused
    // although the left button is reported down.
    const Case cases[] = {
        {"inside, every button",
         {{mbLeft, ssLeft, 0, 0, true}, {mbRight, ssRight, 9, 9, true}, {mbMiddle, 0, 5, 5, true}}},
        {"outside without a press inside", {{mbLeft, ssLeft, 10, 5, false}, {mbRight, ssRight, -1, 0, false}}},
        {"outside while the left button pressed inside is held",
         {{mbLeft, ssLeft, 3, 3, true}, {mbRight, ssLeft | ssRight, 12, -4, true}}},
        {"outside once that left button is up", {{mbLeft, ssLeft, 3, 3, true}, {mbRight, ssRight, 12, 4, false}}},
        {"outside after the left button's last press was outside",
         {{mbLeft, ssLeft, 3, 3, true}, {mbLeft, ssLeft, 20, 3, false}, {mbRight, ssLeft | ssRight, 20, 3, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh image for each case, because the hold carries over from one press to the next.
        Parent parent;
        TImage image(parent);
        image.SetBounds(0, 0, 10, 10);
        std::vector<std::pair<int, int>> reached;
        image.OnMouseDown = [&](TObject* sender, TMouseButton, TShiftState, int32_t x, int32_t y) {
            EXPECT_EQ(sender, &image);
            reached.emplace_back(x, y);
        };
        std::vector<std::pair<int, int>> expected;
        for (const Press& p : c.presses) {
            // The result and the handler are checked apart: MousePressed must report whether the
            // press reached the image, and OnMouseDown must have run for just those presses, in
            // order.
            EXPECT_EQ(image.MousePressed(p.button, p.held, p.x, p.y), p.reaches) << p.x << ", " << p.y;
            if (p.reaches) expected.emplace_back(p.x, p.y);
        }
        EXPECT_EQ(reached, expected);
    }
    // The hold ends when the toolkit says so, also with the button still reported down.
    Parent parent;
    TImage image(parent);
    image.SetBounds(0, 0, 10, 10);
    ASSERT_TRUE(image.MousePressed(mbLeft, ssLeft, 1, 1));
    image.MouseReleased();
    EXPECT_FALSE(image.MousePressed(mbRight, ssLeft | ssRight, 11, 1));
}

TEST(ShiftState, EachKeyAndButtonHeldSetsItsOwnFlag) {
    // Each flag is tried alone first, so two swapped flags would show; the combinations then check
    // that flags add up without disturbing each other.
    const std::pair<THeld, TShiftState> cases[] = {
        {{}, 0},
        {{.shift = true}, ssShift},
        {{.alt = true}, ssAlt},
        {{.ctrl = true}, ssCtrl},
        {{.left = true}, ssLeft},
        {{.right = true}, ssRight},
        {{.middle = true}, ssMiddle},
        {{.shift = true, .ctrl = true, .left = true, .middle = true}, ssShift | ssCtrl | ssLeft | ssMiddle},
        {{true, true, true, true, true, true}, ssShift | ssAlt | ssCtrl | ssLeft | ssRight | ssMiddle},
    };
    for (const auto& [held, shift] : cases) EXPECT_EQ(ShiftStateOf(held), shift);
}

TEST(Controls, KeepTheirCaptionsAndCallTheirHandlersWhenTheToolkitSaysSo) {
    Parent parent;
    TButton button(parent);
    TEdit edit(parent);
    TStaticText text(parent);
    button.SetCaption("Výpočet");
    text.SetCaption("a=");
    EXPECT_EQ(button.Caption(), "Výpočet");
    EXPECT_EQ(text.Caption(), "a=");
    button.Click();
    edit.Changed();  // without handlers: nothing happens
    int clicks = 0, changes = 0;
    // Adds 1 only when the sender is the control itself, so a call with a wrong sender leaves the
    // count short.
    button.OnClick = [&](TObject* sender) { clicks += sender == &button; };
    edit.OnChange = [&](TObject* sender) { changes += sender == &edit; };
    button.Click();
    edit.Changed();
    edit.Changed();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(changes, 2);
    // Comes after the counts are checked, so those cover only the calls of Changed.
    edit.SetText("12");
    EXPECT_EQ(edit.Text(), "12");
}
