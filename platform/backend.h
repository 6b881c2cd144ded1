#pragma once
// What a window toolkit's backend does for the platform layer: every duty is a pure virtual member
// of a class below, each named once with its contract, and the layer finds the backend by one
// function, Backend(). A backend lives in platform/<toolkit>/ in the namespace vcl::<toolkit> and
// derives its classes from these; the controls' face (controls.h) and the surface (canvas.h) are
// portable and hold every rule that is not the toolkit's: the grid's texts and its repaint
// requests, the surface made on first use, which presses reach an image, the glyphs drawn in
// exactly the font colour. docs/backends.md has the table of both layers' duties.
//
// What the backend calls back, from its toolkit's events: TButton::Click, TEdit::Changed,
// TImage::MousePressed and TImage::MouseReleased, and it paints from TImage::Canvas and
// TStringGrid::Cell.

#include "platform/canvas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TButton;
class TEdit;
class TStaticText;
class TImage;
class TStringGrid;
struct TGridSettings;

// A place in a window's client area, in pixels.
struct TBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TBounds&, const TBounds&) = default;
};

// The toolkit's part of a control, made by NativeParent and destroyed with its control. Each
// holds the control (its owner) by reference, and calls it back as the list above says.
class NativeControl {
public:
    virtual ~NativeControl() = default;
    // The control's place in its parent's client area as the toolkit has it now.
    virtual TBounds Bounds() const = 0;
    // Moves and sizes the control.
    virtual void SetBounds(const TBounds& bounds) = 0;
};

class NativeButton : public NativeControl {
public:
    // Shows the caption. A click, the space bar or Enter while the button has the focus (never as
    // the window's default button) calls TButton::Click.
    virtual void SetCaption(std::string_view caption) = 0;
};

class NativeEdit : public NativeControl {
public:
    // The text as the user sees it now.
    virtual std::string Text() const = 0;
    // Shows the text from its first character. This change, like the user's, calls TEdit::Changed;
    // where the window is shown, the text is a result the program gives, and a screen reader is
    // told it without the focus moving.
    virtual void SetText(std::string_view text) = 0;
};

class NativeStaticText : public NativeControl {
public:
    // Shows the caption and sizes the control to it in its font, keeping its top-left corner.
    virtual void SetCaption(std::string_view caption) = 0;
};

class NativeImage : public NativeControl {
public:
    // The surface has changed: it is shown again when the toolkit next paints. Until the image
    // has a surface (TImage::HasCanvas) it paints nothing and the window's colour shows through.
    virtual void Invalidate() = 0;
    // Shows the whole surface before it returns.
    virtual void Repaint() = 0;
    // A text was drawn on the surface: where the window is shown, a screen reader is told it, as
    // a field's result is.
    virtual void TextDrawn(std::string_view text) = 0;
};

class NativeGrid : public NativeControl {
public:
    // Takes the grid's shape: sizes, fixed cells (button face, never selected), scroll bars, the
    // column names a screen reader hears. No current cell and no selection afterwards.
    virtual void Configure(const TGridSettings& settings) = 0;
    // The texts of the column have changed: it is painted again, reading TStringGrid::Cell,
    // where the cell given is in view. False where it is not, and nothing was asked for.
    virtual bool InvalidateColumn(int col, int row) = 0;
};

// Where a window's controls are made: its client area, given by the shell's NativeWindow::Client.
// Each control is made at the size 0 by 0; the window then adopts it (NativeWindow::Adopt).
class NativeParent {
public:
    virtual ~NativeParent() = default;
    virtual std::unique_ptr<NativeButton> MakeButton(TButton& owner) = 0;
    virtual std::unique_ptr<NativeEdit> MakeEdit(TEdit& owner) = 0;
    // Takes no focus; paints its whole rectangle in the window's colour.
    virtual std::unique_ptr<NativeStaticText> MakeStaticText(TStaticText& owner) = 0;
    virtual std::unique_ptr<NativeImage> MakeImage(TImage& owner) = 0;
    virtual std::unique_ptr<NativeGrid> MakeGrid(TStringGrid& owner) = 0;
};

// The toolkit's font engine, for the text on a drawing surface.
class NativePlatform {
public:
    virtual ~NativePlatform() = default;
    // The text drawn in the font at its pixels per inch: as wide as the text advances, as high as
    // the font (also for an empty text), glyphs at the font's ascent from the top.
    virtual GlyphMask RasterizeText(const TFont& font, std::string_view text) const = 0;
};

// The backend's platform, for as long as the program runs.
NativePlatform& Backend();

}  // namespace vcl
