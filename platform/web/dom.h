#pragma once
// The page's side of the controls, called from C++: each control and window is an element of the
// page, known by a number (its id here). The functions are written in JavaScript (dom.cpp calls
// into controls.js and shell/web/window.js); the page calls back through the web_* functions the
// backend exports. Texts cross as UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

namespace vcl::web {

enum class DomKind : int { Button = 1, Edit = 2, StaticText = 3, Image = 4, Grid = 5 };

// A new element of the kind given, in the client area of the window whose number is given.
int MakeElement(DomKind kind, int window);
void RemoveElement(int id);
void SetElementBounds(int id, int left, int top, int width, int height);
// A caption's own size in its font, once its text is set: width in the low and height in the high
// 16 bits.
uint32_t CaptionSize(int id);
void SetElementText(int id, std::string_view text);
std::string ElementText(int id);
// The image's canvas shows the RGBA bytes given, width by height.
void ShowPixels(int id, const uint8_t* rgba, int width, int height);
// Gives the grid its shape; the column names are separated by line feeds.
void ConfigureGrid(int id, int cols, int rows, int fixedCols, int fixedRows, int colWidth, int rowHeight,
                   bool verticalBar, bool horizontalBar, std::string_view columnNames);
// Whether the grid's row is among those the page shows now.
bool RowInView(int id, int row);
// Asks for a paint of the element at the browser's next frame (web_paint).
void RequestPaint(int id);
// A result the program has written into the element (a field's text, a text on an image) is told
// to a screen reader, where the element's window is shown: once the event being handled has
// ended, in a polite live region of the window, so the focus stays where it is.
void AnnounceResult(int id, std::string_view text);
// Ends any control's hold on the mouse.
void ReleasePointer();

}  // namespace vcl::web
