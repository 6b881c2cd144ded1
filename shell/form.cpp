#include "shell/form.h"

#include "shell/application.h"
#include "platform/fonts.h"
#include "platform/qt_bridge.h"
#include "shell/scaling.h"

#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

// On X11 the frame of a reparenting window manager is announced by a property of the window.
#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace shell {

using namespace vcl;

namespace {

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// A screen reader announces the main window as a window (a frame) named by its caption, not as
// the plain panel a bare widget would be.
QAccessibleInterface* WindowAccessible(const QString&, QObject* object) {
    auto* form = dynamic_cast<TForm*>(object);
    return form ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}

bool IsCaption(Kind kind) { return kind == Kind::TStaticText || kind == Kind::TLabel; }

// The caption that stands beside a field: a static text or label ending at most this far left of
// the field, its middle within the field's height. The nearest one wins.
constexpr int kCaptionGap = 24;

const Row* CaptionBeside(const LayoutTable& layout, const Row& field) {
    const Row* best = nullptr;
    for (size_t i = 1; i < layout.size(); ++i) {
        const Row& c = layout[i];
        if (!IsCaption(c.kind) || c.text.empty()) continue;
        const int gap = field.left - (c.left + c.width);
        const int middle2 = 2 * c.top + c.height;  // twice the middle, to stay in integers
        if (gap < 0 || gap > kCaptionGap || middle2 < 2 * field.top || middle2 > 2 * (field.top + field.height))
            continue;
        if (!best || gap < field.left - (best->left + best->width)) best = &c;
    }
    return best;
}

// The frame's extents in the screen's own pixels, left + right and top + bottom, where the window
// system tells them. The toolkit's frame margins are in scaled pixels, each side rounded by
// itself, so on a scaled screen they can miss the frame by a pixel.
std::optional<QSize> ScreenFrameExtents(const QWidget* window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return std::nullopt;
    static constexpr char kName[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
    if (!atom) return std::nullopt;
    const xcb_atom_t name = atom->atom;
    std::free(atom);
    if (name == XCB_NONE) return std::nullopt;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->internalWinId()), name,
                                                XCB_ATOM_CARDINAL, 0, 4),
                               nullptr);
    if (!reply) return std::nullopt;
    std::optional<QSize> extents;
    if (reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto* side = static_cast<const uint32_t*>(xcb_get_property_value(reply));  // left, right, top, bottom
        extents = QSize(static_cast<int>(side[0] + side[1]), static_cast<int>(side[2] + side[3]));
    }
    std::free(reply);
    return extents;
}

}  // namespace

// Watches the window system's notes about the window: on X11 a reparenting window manager sets
// the frame extents as a property of the window after it has framed it, and nothing else tells
// the toolkit's widgets of it.
class TForm::FrameWatch : public QAbstractNativeEventFilter {
public:
    explicit FrameWatch(TForm* form) : form_(form) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if (notify->window != form_->internalWinId()) return false;
        // Looked at once the toolkit itself has taken the note in.
        QMetaObject::invokeMethod(
            form_, [form = form_] { form->FitOuterSize(); }, Qt::QueuedConnection);
        return false;
    }

private:
    TForm* form_;
};

TForm::TForm() {
    static const bool accessible = (QAccessible::installFactory(&WindowAccessible), true);
    (void)accessible;
    // The client area scrolls when it is smaller than the controls need.
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(false);
    scroll_->viewport()->setBackgroundRole(QPalette::Window);
    content_ = new QWidget;
    content_->setAutoFillBackground(true);
    scroll_->setWidget(content_);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(scroll_);
}

TForm::~TForm() {
    if (frameWatch_ && !framed_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(frameWatch_.get());
    if (Application.MainForm() == this) Application.Reset();
}

void TForm::Build(const LayoutTable& layout, ScreenMetrics metrics) {
    if (layout.empty() || layout.front().kind != Kind::TForm) {
        throw LayoutError("layout table: the first row must be the window");
    }
    const Row& window = layout.front();
    setObjectName(ToQString(window.control));
    setWindowTitle(ToQString(window.text));
    // Each program links its own icon in, the picture its menu entry shows.
    if (const QIcon icon(kProgramIconPath); !icon.isNull()) setWindowIcon(icon);

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToQColor(window.properties.color));
    setPalette(palette);
    setAutoFillBackground(true);

    // The font follows the screen's pixels per inch; where its text then measures other than the
    // stored height, every control's edges are scaled by that ratio.
    if (metrics.pixelsPerInch <= 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        metrics.pixelsPerInch = screen ? qRound(screen->logicalDotsPerInch()) : 96;
        if (metrics.pixelsPerInch <= 0) metrics.pixelsPerInch = 96;
    }
    pixelsPerInch_ = metrics.pixelsPerInch;
    const QFont font = PlatformFont(std::string(window.properties.fontName), window.properties.fontHeight,
                                    metrics.pixelsPerInch * 96 / window.properties.pixelsPerInch);
    setFont(font);
    const int measured = metrics.textHeight > 0 ? metrics.textHeight : QFontMetrics(font).height();

    int contentRight = 0;
    int contentBottom = 0;
    for (size_t i = 1; i < layout.size(); ++i) {
        const Row& row = layout[i];
        TControl* control = CreateControl(row, font);
        const Bounds b =
            ScaleBounds({row.left, row.top, row.width, row.height}, measured, window.properties.textHeight);
        control->SetBounds(b.left, b.top, b.width, b.height);
        if (row.kind == Kind::TStaticText || row.kind == Kind::TLabel) {
            // Captions size themselves to their text, keeping their top-left corner.
            static_cast<TStaticText*>(control)->SetCaption(row.text);
        }
        contentRight = std::max(contentRight, control->Left() + control->Width());
        contentBottom = std::max(contentBottom, control->Top() + control->Height());
        for (const Binding& binding : row.events) Bind(control, binding);
    }
    content_->resize(contentRight, contentBottom);
    NameControls(layout);

    for (const FieldSlot& field : fields_) {
        TControl* control = FindControl(field.name);
        if (!control)
            throw LayoutError("layout table of " + std::string(window.control) + ": no control " + Quoted(field.name));
        if (!field.assign(control)) {
            throw LayoutError("layout table of " + std::string(window.control) + ": control " + Quoted(field.name) +
                              " is not of the kind its field declares");
        }
    }

    // Tab and Shift+Tab follow the tab order; the first tab stop takes the focus.
    const auto stops = TabStops();
    for (size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1]->Widget(), stops[i]->Widget());
    if (!stops.empty()) stops.front()->Widget()->setFocus(Qt::OtherFocusReason);

    // Outer position and size as stored; the client area is what the frame leaves of it.
    outerWidth_ = window.width;
    outerHeight_ = window.height;
    move(window.left, window.top);
    resize(window.width, window.height);
    if (!frameWatch_ && QCoreApplication::instance()) {
        frameWatch_ = std::make_unique<FrameWatch>(this);
        QCoreApplication::instance()->installNativeEventFilter(frameWatch_.get());
    }

    for (const Binding& binding : window.events) {
        if (binding.event != "OnCreate") {
            throw LayoutError("layout table of " + std::string(window.control) + ": a window has no event " +
                              Quoted(binding.event));
        }
        const auto* notify = std::get_if<TNotifyEvent>(&HandlerNamed(window.control, binding));
        if (!notify) throw LayoutError("handler " + Quoted(binding.handler) + " does not fit OnCreate");
        const TNotifyEvent handler = *notify;
        Application.Guard([&] { handler(this); });
    }
    if (window.properties.visible) show();
}

TControl* TForm::CreateControl(const Row& row, const QFont& font) {
    TControl* control = nullptr;
    switch (row.kind) {
    case Kind::TButton: {
        auto* b = new TButton(content_);
        b->SetCaption(row.text);
        control = b;
        break;
    }
    case Kind::TEdit: {
        auto* e = new TEdit(content_);
        // The stored text is set before any handler is attached, so it calls none.
        e->SetText(row.text);
        control = e;
        break;
    }
    case Kind::TStaticText:
        control = new TStaticText(content_);
        break;
    case Kind::TLabel:
        control = new TLabel(content_);
        break;
    case Kind::TImage: {
        auto* image = new TImage(content_);
        // Text on the surface follows the same screen resolution as the window's text.
        image->PixelsPerInch = pixelsPerInch_;
        control = image;
        break;
    }
    case Kind::TStringGrid: {
        auto* g = new TStringGrid(content_);
        if (row.properties.grid) g->Configure(*row.properties.grid);
        control = g;
        break;
    }
    case Kind::TForm:
        throw LayoutError("layout table: only the first row may be a window");
    }
    if (FindControl(row.control)) throw LayoutError("layout table: two controls named " + Quoted(row.control));
    control->Name = std::string(row.control);
    control->TabOrder = row.properties.tabOrder;
    QWidget* w = control->Widget();
    w->setObjectName(ToQString(row.control));
    w->setFont(font);
    w->show();
    controls_.push_back(control);
    return control;
}

void TForm::NameControls(const LayoutTable& layout) {
    const std::string window(layout.front().control);
    for (size_t i = 1; i < layout.size(); ++i) {
        const Row& row = layout[i];
        QWidget* w = FindControl(row.control)->Widget();
        if (!row.properties.name.empty()) {
            w->setAccessibleName(ToQString(row.properties.name));
            continue;
        }
        if (row.kind != Kind::TEdit) continue;
        // The caption beside a field names it and is announced as its label.
        const Row* caption = CaptionBeside(layout, row);
        if (!caption) {
            throw LayoutError("layout table of " + window + ": " + Quoted(row.control) +
                              " has no caption beside it and no name");
        }
        static_cast<TStaticText*>(FindControl(caption->control))->setBuddy(w);
    }
}

const TForm::Handler& TForm::HandlerNamed(std::string_view control, const Binding& binding) const {
    const auto it = handlers_.find(binding.handler);
    if (it == handlers_.end()) {
        throw LayoutError("layout table: " + std::string(control) + "." + std::string(binding.event) + " names " +
                          Quoted(binding.handler) + ", which the window class does not publish");
    }
    return it->second;
}

void TForm::Bind(TControl* control, const Binding& binding) {
    const Handler& handler = HandlerNamed(control->Name, binding);
    auto wrongKind = [&] {
        return LayoutError("layout table: " + control->Name + " has no event " + Quoted(binding.event) + " that fits " +
                           Quoted(binding.handler));
    };
    // Every handler runs through the application's guard: an exception never leaves it.
    if (binding.event == "OnMouseDown") {
        auto* image = dynamic_cast<TImage*>(control);
        const auto* mouse = std::get_if<TMouseEvent>(&handler);
        if (!image || !mouse) throw wrongKind();
        image->OnMouseDown = [h = *mouse](TObject* s, TMouseButton b, TShiftState sh, int32_t x, int32_t y) {
            Application.Guard([&] { h(s, b, sh, x, y); });
        };
        return;
    }
    const auto* notify = std::get_if<TNotifyEvent>(&handler);
    if (!notify) throw wrongKind();
    TNotifyEvent guarded = [h = *notify](TObject* s) { Application.Guard([&] { h(s); }); };
    if (binding.event == "OnClick") {
        auto* button = dynamic_cast<TButton*>(control);
        if (!button) throw wrongKind();
        button->OnClick = std::move(guarded);
    } else if (binding.event == "OnChange") {
        auto* edit = dynamic_cast<TEdit*>(control);
        if (!edit) throw wrongKind();
        edit->OnChange = std::move(guarded);
    } else {
        throw wrongKind();
    }
}

TControl* TForm::FindControl(std::string_view name) const {
    for (TControl* c : controls_) {
        if (c->Name == name) return c;
    }
    return nullptr;
}

std::vector<TControl*> TForm::TabStops() const {
    std::vector<TControl*> stops;
    for (TControl* c : controls_) {
        if (c->TabStop() && c->TabOrder >= 0) stops.push_back(c);
    }
    std::stable_sort(stops.begin(), stops.end(), [](TControl* a, TControl* b) { return a->TabOrder < b->TabOrder; });
    return stops;
}

void TForm::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program through the exit action.
    event->accept();
    if (Application.MainForm() == this) Application.Terminate();
}

bool TForm::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        FitOuterSize();
        break;
    default:
        break;
    }
    return handled;
}

void TForm::FitOuterSize() {
    if (framed_ || !isVisible() || windowState() != Qt::WindowNoState) return;
    // The window system may frame the window some time after it is first shown (a reparenting
    // window manager does). Once the frame is known, the client area becomes what the stored
    // outer size leaves inside it, once; later sizes are the user's. Without a frame the client
    // area is the whole stored size.
    const QWindow* handle = windowHandle();
    if (!handle) return;
    const QMargins frame = handle->frameMargins();
    if (frame.isNull()) return;
    framed_ = true;
    if (frameWatch_) QCoreApplication::instance()->removeNativeEventFilter(frameWatch_.get());
    int width = outerWidth_ - frame.left() - frame.right(), height = outerHeight_ - frame.top() - frame.bottom();
    // On a scaled screen the client area is worked out in the screen's pixels, where the frame is
    // exact; only the last step back to scaled pixels rounds.
    const qreal ratio = handle->devicePixelRatio();
    if (const std::optional<QSize> extents = ratio != 1.0 ? ScreenFrameExtents(this) : std::nullopt) {
        width = qRound((outerWidth_ * ratio - extents->width()) / ratio);
        height = qRound((outerHeight_ * ratio - extents->height()) / ratio);
    }
    resize(std::max(1, width), std::max(1, height));
}

}  // namespace shell
