// The Qt window behind a form: a widget whose client area scrolls, the controls' font and names
// for a screen reader, and the outer size fitted to the frame the window manager puts around it.

#include "shell/qt/window.h"

#include "platform/qt/bridge.h"
#include "platform/qt/fonts.h"
#include "platform/qt/widgets.h"
#include "shell/application.h"
#include "shell/qt/x11.h"

#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <optional>

namespace shell::qt {

using namespace vcl;
using vcl::qt::ToQColor;
using vcl::qt::ToQString;
using vcl::qt::WidgetParent;

namespace {

// Where a program's own icon lies among its resources (add_program puts it there).
constexpr const char* kProgramIconPath = ":/program/icon.png";

class QtWindow;

// A screen reader announces the main window as a window (a frame) named by its caption, not as
// the plain panel a bare widget would be.
QAccessibleInterface* WindowAccessible(const QString&, QObject* object);

// Watches the window system's notes about the window: on X11 a reparenting window manager sets
// the frame extents as a property of the window after it has framed it, and nothing else tells
// the toolkit's widgets of it.
class FrameWatch : public QAbstractNativeEventFilter {
public:
    explicit FrameWatch(QtWindow* window) : window_(window) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override;

private:
    QtWindow* window_;
};

class QtWindow final : public QWidget, public NativeWindow {
public:
    explicit QtWindow(TForm& form) : form_(form), client_(nullptr) {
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
        client_ = WidgetParent(content_);
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(scroll_);
    }

    ~QtWindow() override {
        if (frameWatch_ && !framed_ && QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(frameWatch_.get());
    }

    QScrollArea* Scroller() const { return scroll_; }

    int ScreenPixelsPerInch() const override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? qRound(screen->logicalDotsPerInch()) : 0;
    }

    int Prepare(const Row& window, int pixelsPerInch) override {
        setObjectName(ToQString(window.control));
        setWindowTitle(ToQString(window.text));
        // Each program links its own icon in, the picture its menu entry shows.
        if (const QIcon icon(kProgramIconPath); !icon.isNull()) setWindowIcon(icon);

        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, ToQColor(window.properties.color));
        setPalette(palette);
        setAutoFillBackground(true);

        const int height = FontHeightAt(window.properties.fontHeight, window.properties.pixelsPerInch, pixelsPerInch);
        font_ = vcl::qt::PlatformFont(std::string(window.properties.fontName), height, pixelsPerInch);
        setFont(font_);
        return QFontMetrics(font_).height();
    }

    NativeParent& Client() override { return client_; }

    void Adopt(TControl& control) override {
        QWidget* w = vcl::qt::Widget(&control);
        w->setObjectName(ToQString(control.Name));
        w->setFont(font_);
        w->show();
    }

    void SetContentSize(int right, int bottom) override { content_->resize(right, bottom); }

    void SetAccessibleName(TControl& control, std::string_view name) override {
        vcl::qt::Widget(&control)->setAccessibleName(ToQString(name));
    }

    void SetLabel(TStaticText& caption, TControl& field) override {
        vcl::qt::Widget(&caption)->setBuddy(vcl::qt::Widget(&field));
    }

    void SetTabChain(const std::vector<TControl*>& stops) override {
        for (size_t i = 1; i < stops.size(); ++i)
            QWidget::setTabOrder(vcl::qt::Widget(stops[i - 1]), vcl::qt::Widget(stops[i]));
        if (!stops.empty()) vcl::qt::Widget(stops.front())->setFocus(Qt::OtherFocusReason);
    }

    void Place(int left, int top, int width, int height) override {
        outerWidth_ = width;
        outerHeight_ = height;
        move(left, top);
        resize(width, height);
        if (!frameWatch_ && QCoreApplication::instance()) {
            frameWatch_ = std::make_unique<FrameWatch>(this);
            QCoreApplication::instance()->installNativeEventFilter(frameWatch_.get());
        }
    }

    TSize ClientSize() const override { return {width(), height()}; }
    void Show() override {
        if (!isVisible()) show();
    }
    bool Visible() const override { return isVisible(); }

    // Gives the client area what the stored outer size leaves inside the frame, once it is known.
    void FitOuterSize();

protected:
    void closeEvent(QCloseEvent* event) override {
        // Closing the main window ends the program through the exit action.
        event->accept();
        if (Application.MainForm() == &form_) Application.Terminate();
    }

    bool event(QEvent* event) override {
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

private:
    TForm& form_;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    WidgetParent client_;
    QFont font_;
    int outerWidth_ = 0;
    int outerHeight_ = 0;
    bool framed_ = false;
    std::unique_ptr<FrameWatch> frameWatch_;
};

QAccessibleInterface* WindowAccessible(const QString&, QObject* object) {
    auto* window = dynamic_cast<QtWindow*>(object);
    return window ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

bool FrameWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (!IsPropertyNote(type, message, window_)) return false;
    // Looked at once the toolkit itself has taken the note in.
    QMetaObject::invokeMethod(
        window_, [window = window_] { window->FitOuterSize(); }, Qt::QueuedConnection);
    return false;
}

void QtWindow::FitOuterSize() {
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
    // On X11 the new size goes to the server in its own pixels, where the frame is exact, by a
    // request that names no position. The toolkit's own resize names the position it last heard
    // of, and it may not yet have heard where the window manager put the client inside the new
    // frame (kwin and mutter tell it late): it would then move the client back to where the
    // frame's corner should be, and the frame would stand one title bar higher.
    const qreal ratio = handle->devicePixelRatio();
    const std::optional<QSize> extents = ScreenFrameExtents(this);
    const QSize screenFrame =
        extents ? *extents
                : QSize(qRound((frame.left() + frame.right()) * ratio), qRound((frame.top() + frame.bottom()) * ratio));
    if (RequestClientSize(this, QSize(qRound(outerWidth_ * ratio) - screenFrame.width(),
                                      qRound(outerHeight_ * ratio) - screenFrame.height())))
        return;
    // Elsewhere the client area is what the frame leaves of the stored size.
    const int width = outerWidth_ - frame.left() - frame.right(), height = outerHeight_ - frame.top() - frame.bottom();
    resize(std::max(1, width), std::max(1, height));
}

}  // namespace

std::unique_ptr<NativeWindow> MakeWindow(TForm& form) { return std::make_unique<QtWindow>(form); }

QWidget* Widget(const TForm* form) { return static_cast<QtWindow*>(&form->Native()); }
QScrollArea* Scroller(const TForm* form) { return static_cast<QtWindow*>(&form->Native())->Scroller(); }

}  // namespace shell::qt
