// The window tests' driver in the browser: the user's keys and clicks as the browser's own trusted
// input, sent by playwright (e2e/web/window_tests.js, which runs each window test in a page of its
// own), what the page shows read from its screenshots, what a screen reader hears read from
// Chromium's accessibility tree (Firefox's is not open to a test: TellsReaders).
//
// Only the browser's own event loop delivers trusted input, and a test written against this face
// waits for its input to take effect, as on the desktop: so each input goes out through one import,
// suite_drive, which the page wraps as a suspending function (WebAssembly's JavaScript promise
// integration). The test's stack, all WebAssembly from GoogleTest's main down to here, is
// suspended while playwright sends the input and the page's own handlers run; it resumes once the
// page has drawn the next frame. The handlers call into the module as the page always does, on the
// browser's own stack. Both use the module's one stack in memory, and that is sound: the handlers'
// frames lie below the stack pointer the suspended test left, and each handler sets the pointer
// back as it returns, before the test can resume, since a suspended stack resumes only from the
// browser's queue, never inside a handler.
//
// What the page shows to the user as a plain fact (where the focus is, a field's selection, a
// control's place) is read from the page at once.

#include "testsupport/driver.h"

#include "platform/web/elements.h"
#include "shell/web/window.h"

#include <emscripten/emscripten.h>
#include <emscripten/stack.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// clang-format off
// The request, a JSON object, goes to the page's driver; the answer comes back in malloc'ed memory
// as its length (4 bytes) and its bytes, or as nullptr where there is none.
EM_JS(uint8_t*, suite_drive, (const char* request, int length), {
    throw new Error('suite_drive is answered by the page of e2e/web/window_tests.js, which runs the window tests');
});
// The page's focus is the control's only while the page has the browser's.
EM_JS(int, driver_has_focus, (int id), {
    return document.hasFocus() && document.activeElement === Suite.elements[id] ? 1 : 0;
});
EM_JS(void, driver_focus, (int id), { Suite.elements[id].focus(); });
// Whether the browser that runs the test opens its accessibility tree to the runner.
EM_JS(bool, driver_tells_readers, (), { return Boolean(window.suiteTellsReaders); });
EM_JS(void, driver_focus_unmarked, (int id), {
    if (document.activeElement !== Suite.elements[id]) Suite.elements[id].focus({focusVisible: false});
});
EM_JS(char*, driver_selected_text, (int id, int* length), {
    const e = Suite.elements[id];
    return Suite.toHeap(e.value.substring(e.selectionStart, e.selectionEnd), length);
});
// The width of the control's text in the font it shows it in, and the width a field leaves its
// text inside its border and padding.
EM_JS(int, driver_text_width, (int id), {
    const e = Suite.elements[id];
    const context = document.createElement('canvas').getContext('2d');
    context.font = getComputedStyle(e).font;
    return Math.round(context.measureText(e.tagName === 'INPUT' ? e.value : e.textContent).width);
});
EM_JS(int, driver_text_room, (int id), {
    const e = Suite.elements[id];
    const style = getComputedStyle(e);
    return e.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
});
// The place of a control (id), or of a window's client area (id 0), on the page: left, top,
// width and height in area.
EM_JS(void, driver_place, (int id, int window, int* area), {
    const r = (id ? Suite.elements[id] : Suite.windows[window].client).getBoundingClientRect();
    HEAP32.set([Math.round(r.left), Math.round(r.top), Math.round(r.width), Math.round(r.height)], area >> 2);
});
EM_JS(int, driver_controls_shown, (int window), {
    return Array.from(Suite.windows[window].client.children).filter((e) => e.checkVisibility()).length;
});
// The open report box: its frame, the page's viewport, its text's box and its OK button (four
// numbers each), the number of its buttons, whether it shows its stop sign, and the widest word
// of its text in the text's font. 0 where no box is open.
EM_JS(int, driver_report, (int* numbers), {
    const dialog = document.getElementById('report');
    if (!dialog.open) return 0;
    const text = dialog.querySelector('.report-text');
    const place = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
    const buttons = dialog.querySelectorAll('button');
    const stop = dialog.querySelector('.stop');
    const context = document.createElement('canvas').getContext('2d');
    context.font = getComputedStyle(text).font;
    const widest = Math.max(...text.textContent.split(' ').map((w) => context.measureText(w).width));
    const style = getComputedStyle(text);
    const room = text.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    HEAP32.set([...place(dialog), 0, 0, window.innerWidth, window.innerHeight, ...place(text), ...place(buttons[0]),
                buttons.length, stop && stop.checkVisibility() ? 1 : 0, Math.ceil(widest), Math.floor(room)]
                   .map(Math.round), numbers >> 2);
    return 1;
});
EM_JS(char*, driver_report_text, (int part, int* length), {
    const dialog = document.getElementById('report');
    return Suite.toHeap(dialog.querySelector(part ? '.report-text' : '.report-title').textContent, length);
});
// clang-format on

namespace testsupport {

namespace {

std::string Adopt(char* bytes, int length) {
    std::string text(bytes, static_cast<size_t>(length));
    std::free(bytes);
    return text;
}

// A request to the page's driver, as JSON.
class Request {
public:
    explicit Request(std::string_view op) { Add("op", op); }
    Request& Add(std::string_view key, std::string_view value) {
        Key(key);
        json_ += '"';
        for (const char c : value) {
            if (c == '"' || c == '\\') {
                json_ += '\\';
                json_ += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                static const char hex[] = "0123456789abcdef";
                json_ += "\\u00";
                json_ += hex[(c >> 4) & 0xF];
                json_ += hex[c & 0xF];
            } else {
                json_ += c;
            }
        }
        json_ += '"';
        return *this;
    }
    Request& Add(std::string_view key, int value) {
        Key(key);
        json_ += std::to_string(value);
        return *this;
    }
    // The modifiers held, by the names the page's keyboard knows them by.
    Request& Held(unsigned held) {
        Key("held");
        json_ += '[';
        if (held & kShift) json_ += "\"Shift\"";
        if (held & kControl) json_ += (held & kShift) ? ",\"Control\"" : "\"Control\"";
        json_ += ']';
        return *this;
    }
    // Sends the request and waits for its answer, which the page gives once it has drawn the
    // frame after the input. The handlers that ran meanwhile have left the stack pointer where the
    // test had it (see above), or the test's own frames would no longer be safe.
    std::string Send() {
        const std::string json = json_ + '}';
        const uintptr_t stack = emscripten_stack_get_current();
        uint8_t* answer = suite_drive(json.data(), static_cast<int>(json.size()));
        EXPECT_EQ(emscripten_stack_get_current(), stack) << "the page's handlers moved the stack pointer";
        if (!answer) return {};
        uint32_t length = 0;
        std::memcpy(&length, answer, 4);
        std::string bytes(reinterpret_cast<const char*>(answer) + 4, length);
        std::free(answer);
        return bytes;
    }

private:
    void Key(std::string_view key) {
        json_ += json_.empty() ? '{' : ',';
        json_ += '"';
        json_ += key;
        json_ += "\":";
    }
    std::string json_;
};

const char* KeyName(Key key) {
    switch (key) {
    case Key::Tab:
        return "Tab";
    case Key::Enter:
        return "Enter";
    case Key::KeypadEnter:
        return "NumpadEnter";
    case Key::Escape:
        return "Escape";
    case Key::Space:
        return "Space";
    case Key::Backspace:
        return "Backspace";
    case Key::Home:
        return "Home";
    case Key::End:
        return "End";
    case Key::Left:
        return "ArrowLeft";
    case Key::Right:
        return "ArrowRight";
    case Key::Insert:
        return "Insert";
    }
    return "";
}

int ButtonNumber(vcl::TMouseButton button) { return button == vcl::mbRight ? 2 : button == vcl::mbMiddle ? 1 : 0; }

int Id(const vcl::TControl& control) { return vcl::web::ElementOf(&control); }
int Number(const shell::TForm& form) { return shell::web::WindowNumber(form); }

Area Place(int id, int window = 0) {
    int area[4] = {};
    driver_place(id, window, area);
    return {area[0], area[1], area[2], area[3]};
}

// What the page shows in the area, pixel by pixel, as its screenshot has it.
vcl::TCanvas Screenshot(const Area& area) {
    const std::string shot = Request("shot")
                                 .Add("x", area.left)
                                 .Add("y", area.top)
                                 .Add("width", area.width)
                                 .Add("height", area.height)
                                 .Send();
    uint32_t size[2] = {};
    if (shot.size() < sizeof size) return vcl::TCanvas(0, 0);
    std::memcpy(size, shot.data(), sizeof size);
    vcl::TCanvas picture(static_cast<int>(size[0]), static_cast<int>(size[1]));
    const auto* rgba = reinterpret_cast<const uint8_t*>(shot.data() + sizeof size);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const uint8_t* p = rgba + (static_cast<size_t>(y) * size[0] + static_cast<size_t>(x)) * 4;
            picture.SetPixel(x, y, vcl::RGB(p[0], p[1], p[2]));
        }
    }
    return picture;
}

// The lines of an answer.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    return lines;
}

// What Chromium's accessibility tree tells of an element, asked for by the request: its role,
// name, the caption labelling it and its value, a line each.
Heard Told(Request request) {
    const std::vector<std::string> lines = Lines(request.Send());
    // The page's window is a region of the page named by its caption.
    static const std::pair<const char*, Role> roles[] = {
        {"region", Role::Window}, {"textbox", Role::Edit}, {"button", Role::Button}, {"grid", Role::Table}};
    Heard heard;
    for (const auto& [name, role] : roles)
        if (lines[0] == name) heard.role = role;
    if (lines.size() > 1) heard.name = lines[1];
    if (lines.size() > 2) heard.labelledBy = lines[2];
    return heard;
}

class WebDriver : public Driver {
public:
    std::string Name() const override { return "the browser"; }

    ::testing::AssertionResult Activate(const shell::TForm& form) override {
        Request("activate").Send();
        const std::vector<vcl::TControl*> stops = form.TabStops();
        if (!stops.empty() && !HasFocus(*stops.front()))
            return ::testing::AssertionFailure() << stops.front()->Name << ", the first tab stop, has no focus";
        return ::testing::AssertionSuccess();
    }
    bool HasFocus(const vcl::TControl& control) override { return driver_has_focus(Id(control)) != 0; }
    void Focus(const vcl::TControl& control) override { driver_focus(Id(control)); }
    std::string SelectedText(const vcl::TEdit& edit) override {
        int length = 0;
        char* text = driver_selected_text(Id(edit), &length);
        return Adopt(text, length);
    }
    // Another page takes the browser's focus, then this one is brought back to the front.
    ::testing::AssertionResult LeaveAndReturn(const shell::TForm& form) override {
        Request("leave").Send();
        return ReturnedTo(form);
    }
    ::testing::AssertionResult ReturnedTo(const shell::TForm& form) override {
        const std::string failure = Request("returned").Add("window", Number(form)).Send();
        if (!failure.empty()) return ::testing::AssertionFailure() << failure;
        return ::testing::AssertionSuccess();
    }

    void Press(Key key, unsigned held) override { Request("key").Add("key", KeyName(key)).Held(held).Send(); }
    void Press(char letter, unsigned held) override {
        Request("key").Add("key", std::string("Key") + letter).Held(held).Send();
    }
    // Trusted keys go where the focus is, so the control takes it, but without the focus ring: on
    // the desktop the key reaches the control without moving the focus, and nothing else changes
    // in what it shows. It keeps the focus, as a field that loses it shows its start again.
    void Press(const vcl::TControl& to, Key key) override {
        driver_focus_unmarked(Id(to));
        Press(key, kNone);
    }
    void Type(std::string_view text) override { Request("type").Add("text", text).Send(); }
    void Click(const vcl::TControl& control, int x, int y) override {
        const Area at = Place(Id(control));
        ClickAt(at.left + x, at.top + y);
    }
    void DoubleClick(const vcl::TControl& control, int x, int y, vcl::TMouseButton button) override {
        const Area at = Place(Id(control));
        ClickAt(at.left + x, at.top + y, ButtonNumber(button), 2);
    }
    void Mouse(const vcl::TControl& control, int x, int y, vcl::TMouseButton button, bool down,
               unsigned held) override {
        const Area at = Place(Id(control));
        Request("mouse")
            .Add("x", at.left + x)
            .Add("y", at.top + y)
            .Add("button", ButtonNumber(button))
            .Add("down", down ? 1 : 0)
            .Held(held)
            .Send();
    }
    void TakeMessages() override { Request("frame").Send(); }
    void SetClipboard(std::string_view text) override { Request("clipboard").Add("text", text).Send(); }

    vcl::TCanvas Shown(const vcl::TControl& control) override { return Screenshot(Place(Id(control))); }
    vcl::TCanvas Shown(const shell::TForm& form) override { return Screenshot(Place(0, Number(form))); }
    vcl::TColor SystemColor(vcl::TColor color) override { return vcl::ColorToRGB(color); }
    void SetClientWidth(const shell::TForm&, int) override {
        ADD_FAILURE() << "a window of the page keeps the size its table gives (ResizesWindows)";
    }
    int TextWidth(const vcl::TControl& control) override { return driver_text_width(Id(control)); }
    int TextRoom(const vcl::TEdit& edit) override { return driver_text_room(Id(edit)); }

    // There is no frame round the page's window: the client area is the whole of it.
    Area Outer(const shell::TForm& form) override { return Place(0, Number(form)); }
    int ControlsShown(const shell::TForm& form) override { return driver_controls_shown(Number(form)); }

    Heard Announce(const vcl::TControl& control) override { return Told(Request("heard").Add("control", Id(control))); }
    Heard Announce(const shell::TForm& form) override { return Told(Request("heard").Add("window", Number(form))); }
    std::vector<std::string> ColumnNames(const vcl::TStringGrid& grid) override {
        return Lines(Request("columns").Add("control", Id(grid)).Send());
    }
    ::testing::AssertionResult HearsWholeValue(const vcl::TEdit& edit) override {
        const std::vector<std::string> lines = Lines(Request("heard").Add("control", Id(edit)).Send());
        const std::string value = lines.size() > 3 ? lines[3] : "";
        if (value != edit.Text()) return ::testing::AssertionFailure() << "a reader hears \"" << value << '"';
        return ::testing::AssertionSuccess();
    }
    bool TellsLabels() const override { return true; }
    bool TellsRole(Role) const override { return true; }
    bool TakesHugePastes() const override { return true; }
    bool ResizesWindows() const override { return false; }
    bool TellsReaders() const override { return driver_tells_readers(); }

    // The box opens while the action's handler runs and stays open after it: what it shows is
    // read then, and its OK button clicked.
    std::optional<ReportSeen> CatchReport(const std::function<void()>& action) override {
        action();
        int n[20] = {};
        if (!driver_report(n)) return std::nullopt;
        ReportSeen seen;
        int length = 0;
        char* title = driver_report_text(0, &length);
        seen.title = Adopt(title, length);
        char* text = driver_report_text(1, &length);
        seen.text = Adopt(text, length);
        seen.frame = {n[0], n[1], n[2], n[3]};
        seen.screen = {n[4], n[5], n[6], n[7]};
        seen.label = Screenshot({n[8], n[9], n[10], n[11]});
        seen.buttons = n[16];
        seen.stopIcon = n[17] != 0;
        seen.widestWord = n[18];
        seen.labelRoom = n[19];
        ClickAt(n[12] + n[14] / 2, n[13] + n[15] / 2);
        return seen;
    }

private:
    // Presses and releases of a button, count times, at a point of the page.
    static void ClickAt(int x, int y, int button = 0, int count = 1) {
        Request("click").Add("x", x).Add("y", y).Add("button", button).Add("count", count).Send();
    }
};

}  // namespace

Driver& TheDriver() {
    static WebDriver driver;
    return driver;
}

}  // namespace testsupport
