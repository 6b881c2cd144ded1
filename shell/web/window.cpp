// The window behind a form in the browser: a part of the page with the window's caption above its
// client area, which is exactly as large as the window's table gives (there is no frame to take
// from it), and scrolls with the page where the page is smaller.

#include "shell/web/window.h"

#include "platform/web/elements.h"
#include "shell/form.h"

#include <emscripten/emscripten.h>

#include <string>

// clang-format off
EM_JS(int, suite_make_window, (), { return Suite.makeWindow(); });
EM_JS(void, suite_remove_window, (int id), { Suite.removeWindow(id); });
EM_JS(void, suite_prepare_window, (int id, const char* caption, int length, int color), {
    Suite.prepareWindow(id, Suite.utf8(caption, length), color);
});
EM_JS(void, suite_set_client_size, (int id, int width, int height), { Suite.setClientSize(id, width, height); });
EM_JS(void, suite_set_accessible_name, (int element, const char* name, int length), {
    Suite.setAccessibleName(element, Suite.utf8(name, length));
});
EM_JS(void, suite_set_label, (int caption, int field), { Suite.setLabel(caption, field); });
EM_JS(void, suite_set_tab_chain, (int window, const int* ids, int count), {
    Suite.setTabChain(window, Array.from(HEAP32.subarray(ids >> 2, (ids >> 2) + count)));
});
EM_JS(void, suite_show_window, (int id), { Suite.showWindow(id); });
EM_JS(void, suite_set_name, (int element, const char* name, int length), {
    Suite.elements[element].dataset.name = Suite.utf8(name, length);
});
// clang-format on

namespace shell::web {

using namespace vcl;

namespace {

class WebWindow final : public NativeWindow {
public:
    WebWindow() : id_(suite_make_window()), client_(id_) {}
    ~WebWindow() override { suite_remove_window(id_); }

    // The page lays out in CSS pixels, 96 to the inch, whatever the screen; the browser's zoom
    // scales the whole page.
    int ScreenPixelsPerInch() const override { return 96; }

    int Prepare(const Row& window, int) override {
        const TColor c = ColorToRGB(window.properties.color);
        suite_prepare_window(id_, window.text.data(), static_cast<int>(window.text.size()),
                             static_cast<int>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)));
        // The controls' font (DejaVu Sans at 11 pixels, page.css) measures the 13 pixels of text
        // height the tables are measured in, so nothing is scaled.
        return window.properties.textHeight;
    }

    NativeParent& Client() override { return client_; }

    // The control's name, by which the page's tests find it; page.css gives it the window's font.
    void Adopt(TControl& control) override {
        suite_set_name(vcl::web::ElementOf(&control), control.Name.data(), static_cast<int>(control.Name.size()));
    }

    // The client area keeps its table's size; content beyond it is cut off there, as beyond the
    // client area of a window of that size on the desktop.
    void SetContentSize(int, int) override {}

    void SetAccessibleName(TControl& control, std::string_view name) override {
        suite_set_accessible_name(vcl::web::ElementOf(&control), name.data(), static_cast<int>(name.size()));
    }
    void SetLabel(TStaticText& caption, TControl& field) override {
        suite_set_label(vcl::web::ElementOf(&caption), vcl::web::ElementOf(&field));
    }
    void SetTabChain(const std::vector<TControl*>& stops) override {
        std::vector<int> ids;
        for (const TControl* c : stops) ids.push_back(vcl::web::ElementOf(c));
        suite_set_tab_chain(id_, ids.data(), static_cast<int>(ids.size()));
    }

    // Where the window stands is the page's to say. There is no frame to take from the stored
    // size: the client area is the whole of it, as on an X server without a window manager.
    void Place(int, int, int width, int height) override {
        size_ = {width, height};
        suite_set_client_size(id_, width, height);
    }

    TSize ClientSize() const override { return size_; }
    void Show() override {
        if (visible_) return;
        visible_ = true;
        suite_show_window(id_);
    }
    bool Visible() const override { return visible_; }
    int Number() const { return id_; }

private:
    int id_;
    vcl::web::WebParent client_;
    TSize size_;
    bool visible_ = false;
};

}  // namespace

std::unique_ptr<NativeWindow> MakeWindow(TForm&) { return std::make_unique<WebWindow>(); }

int WindowNumber(const TForm& form) { return dynamic_cast<const WebWindow&>(form.Native()).Number(); }

}  // namespace shell::web
