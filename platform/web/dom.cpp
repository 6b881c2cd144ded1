// The calls from C++ into the page's controls (controls.js), each a small piece of JavaScript.

#include "platform/web/dom.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace {

// A text from the page, handed over in memory of ours (malloc) as UTF-8 without its terminator.
std::string Adopt(char* bytes, int length) {
    // The bytes carry no terminator, so the length alone marks their end, and a NUL inside the
    // text is kept. The copy has to be made before the memory is freed.
    std::string text(bytes, static_cast<size_t>(length));
    std::free(bytes);
    return text;
}

}  // namespace

// clang-format off
EM_JS(int, suite_make_element, (int kind, int window), { return Suite.makeElement(kind, window); });
EM_JS(void, suite_remove_element, (int id), { Suite.removeElement(id); });
EM_JS(void, suite_set_bounds, (int id, int left, int top, int width, int height), {
    Suite.setBounds(id, left, top, width, height);
});
// The page returns both sizes in one number: a caption 80 wide and 13 high comes as 13 * 65536 +
// 80 = 852048, which StaticTextElement::SetCaption takes apart again.
EM_JS(uint32_t, suite_caption_size, (int id), { return Suite.captionSize(id); });
// A string_view need not end in NUL, so each text crosses as a pointer with its length in bytes.
EM_JS(void, suite_set_text, (int id, const char* text, int length), {
    Suite.setText(id, Suite.utf8(text, length));
});
// The text's length in bytes goes to *length; the bytes themselves are malloc'ed.
EM_JS(char*, suite_text, (int id, int* length), { return Suite.toHeap(Suite.text(id), length); });
// In JavaScript rgba is only a number, an address in the module's memory; width * height * 4 bytes
// are read from there, without padding between rows.
EM_JS(void, suite_show_pixels, (int id, const uint8_t* rgba, int width, int height), {
    Suite.showPixels(id, rgba, width, height);
});
// The braces build an object whose properties take their names from these parameters, so renaming
// a parameter also renames the property configureGrid receives. The two bars arrive as 0 or 1, not
// as JavaScript booleans.
EM_JS(void, suite_configure_grid, (int id, int cols, int rows, int fixedCols, int fixedRows, int colWidth,
                                   int rowHeight, int verticalBar, int horizontalBar, const char* names, int length), {
    Suite.configureGrid(id, {cols, rows, fixedCols, fixedRows, colWidth, rowHeight, verticalBar, horizontalBar,
                             names: Suite.utf8(names, length)});
});
EM_JS(int, suite_row_in_view, (int id, int row), { return Suite.rowInView(id, row) ? 1 : 0; });
EM_JS(void, suite_request_paint, (int id), { Suite.requestPaint(id); });
EM_JS(void, suite_announce_result, (int id, const char* text, int length), {
    Suite.announceResult(id, Suite.utf8(text, length));
});
EM_JS(void, suite_release_pointer, (), { Suite.releasePointer(); });
// clang-format on

namespace vcl::web {

// The kind crosses as its bare number, so DomKind's values are an agreement with the page. The id
// that comes back is used by Element as an index into its list.
int MakeElement(DomKind kind, int window) { return suite_make_element(static_cast<int>(kind), window); }
void RemoveElement(int id) { suite_remove_element(id); }
void SetElementBounds(int id, int left, int top, int width, int height) {
    suite_set_bounds(id, left, top, width, height);
}
uint32_t CaptionSize(int id) { return suite_caption_size(id); }
void SetElementText(int id, std::string_view text) { suite_set_text(id, text.data(), static_cast<int>(text.size())); }
std::string ElementText(int id) {
    int length = 0;
    // A statement of its own, because the call fills in length: written inside Adopt's argument
    // list, length might be read before the call had set it.
    char* bytes = suite_text(id, &length);
    return Adopt(bytes, length);
}
void ShowPixels(int id, const uint8_t* rgba, int width, int height) { suite_show_pixels(id, rgba, width, height); }
void ConfigureGrid(int id, int cols, int rows, int fixedCols, int fixedRows, int colWidth, int rowHeight,
                   bool verticalBar, bool horizontalBar, std::string_view columnNames) {
    suite_configure_grid(id, cols, rows, fixedCols, fixedRows, colWidth, rowHeight, verticalBar, horizontalBar,
                         columnNames.data(), static_cast<int>(columnNames.size()));
}
bool RowInView(int id, int row) { return suite_row_in_view(id, row) != 0; }
void RequestPaint(int id) { suite_request_paint(id); }
void AnnounceResult(int id, std::string_view text) {
    suite_announce_result(id, text.data(), static_cast<int>(text.size()));
}
void ReleasePointer() { suite_release_pointer(); }

}  // namespace vcl::web
