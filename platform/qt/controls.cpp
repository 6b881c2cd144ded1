// The controls on Qt: each control's widget, made in its window's client area.

#include "platform/qt/announcement.h"
#include "platform/qt/bridge.h"
#include "platform/qt/field_accessible.h"
#include "platform/qt/widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <limits>
#include <memory>

namespace vcl::qt {

namespace {

// A control's widget of class W, with its place read and set on the widget.
template <class Face, class W>
class Control : public W, public Face, public NativeWidget {
public:
    explicit Control(QWidget* parent) : W(parent) {}
    QWidget* Widget() override { return this; }
    TBounds Bounds() const override { return {W::x(), W::y(), W::width(), W::height()}; }
    void SetBounds(const TBounds& b) override { W::setGeometry(b.left, b.top, b.width, b.height); }
};

class ButtonWidget final : public Control<NativeButton, QPushButton> {
public:
    ButtonWidget(QWidget* parent, TButton& owner) : Control(parent) {
        setFocusPolicy(Qt::StrongFocus);
        // Enter presses a button only while it has the focus, as the space bar does; it is never
        // the window's default button, and Escape presses none.
        setAutoDefault(false);
        setDefault(false);
        connect(this, &QPushButton::clicked, this, [&owner] { owner.Click(); });
    }
    void SetCaption(std::string_view caption) override { setText(ToQString(caption)); }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // The keypad's Enter arrives with the keypad flag set; it is no modifier the user holds.
        const auto held = event->modifiers() & ~Qt::KeypadModifier;
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && held == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

QAccessibleInterface* FieldFactory(const QString&, QObject* object);

class EditWidget final : public Control<NativeEdit, QLineEdit> {
public:
    EditWidget(QWidget* parent, TEdit& owner) : Control(parent) {
        // A screen reader reads the field through an accessibility of its own (field_accessible.h).
        static const bool factoryInstalled = (QAccessible::installFactory(&FieldFactory), true);
        (void)factoryInstalled;
        setFocusPolicy(Qt::StrongFocus);
        // A field has no length limit of its own.
        setMaxLength(std::numeric_limits<int>::max());
        connect(this, &QLineEdit::textChanged, this, [&owner] { owner.Changed(); });
    }
    std::string Text() const override { return text().toStdString(); }
    void SetText(std::string_view text) override {
        setText(ToQString(text));
        // A written value is shown from its first character, its sign included, however long it is.
        setCursorPosition(0);
        AnnounceResult(this, this->text());
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        // Focus that comes by the keyboard, at activation of the window or back from a message
        // box selects the whole text, so typing replaces it. A mouse press places the cursor
        // instead, and a closing popup menu (the field's own context menu) gives back the focus
        // it borrowed.
        const Qt::FocusReason reason = event->reason();
        if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason) selectAll();
    }
};

QAccessibleInterface* FieldFactory(const QString&, QObject* object) {
    auto* edit = dynamic_cast<EditWidget*>(object);
    return edit ? FieldAccessible(edit) : nullptr;
}

class StaticTextWidget final : public Control<NativeStaticText, QLabel> {
public:
    explicit StaticTextWidget(QWidget* parent) : Control(parent) {
        setFocusPolicy(Qt::NoFocus);
        // Not transparent: the caption paints its whole rectangle in the window's colour, over
        // whatever lies beneath it.
        setAutoFillBackground(true);
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    void SetCaption(std::string_view caption) override {
        setText(ToQString(caption));
        resize(sizeHint());
    }
};

class ImageWidget final : public Control<NativeImage, QWidget> {
public:
    ImageWidget(QWidget* parent, TImage& owner) : Control(parent), owner_(owner) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    void Invalidate() override { update(); }
    void Repaint() override { repaint(); }
    void TextDrawn(std::string_view text) override { AnnounceResult(this, ToQString(text)); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!owner_.HasCanvas()) return;
        QPainter painter(this);
        TCanvas& canvas = owner_.Canvas();
        painter.drawImage(0, 0, CanvasImage(canvas));
        canvas.MarkShown();
    }

    void mousePressEvent(QMouseEvent* event) override {
        TMouseButton button;
        switch (event->button()) {
        case Qt::LeftButton:
            button = mbLeft;
            break;
        case Qt::RightButton:
            button = mbRight;
            break;
        case Qt::MiddleButton:
            button = mbMiddle;
            break;
        default:
            return;
        }
        const auto mods = event->modifiers();
        const auto buttons = event->buttons();
        const TShiftState shift = ShiftStateOf({.shift = mods.testFlag(Qt::ShiftModifier),
                                                .alt = mods.testFlag(Qt::AltModifier),
                                                .ctrl = mods.testFlag(Qt::ControlModifier),
                                                .left = buttons.testFlag(Qt::LeftButton),
                                                .right = buttons.testFlag(Qt::RightButton),
                                                .middle = buttons.testFlag(Qt::MiddleButton)});
        // Positions in the image's own pixels; Qt sends every press to the image while any button
        // is held after a first press here. On a scaled screen a position falls between the
        // image's pixels; it belongs to the pixel whose square contains it, so it is cut down,
        // never rounded. Qt hands a widget its position already rounded, but the press's place in
        // the window keeps its fraction; the two differ by the image's whole-pixel offset in the
        // window.
        const QPointF scene = event->scenePosition();
        const QPointF at = scene - QPointF(scene.toPoint() - event->position().toPoint());
        const int x = static_cast<int>(std::floor(at.x()));
        const int y = static_cast<int>(std::floor(at.y()));
        if (!owner_.MousePressed(button, shift, x, y)) event->ignore();
    }

private:
    TImage& owner_;
};

template <class W>
W& WidgetOf(const TControl& control) {
    return dynamic_cast<W&>(control.Native());
}

}  // namespace

std::unique_ptr<NativeButton> WidgetParent::MakeButton(TButton& owner) {
    return std::make_unique<ButtonWidget>(widget_, owner);
}
std::unique_ptr<NativeEdit> WidgetParent::MakeEdit(TEdit& owner) {
    return std::make_unique<EditWidget>(widget_, owner);
}
std::unique_ptr<NativeStaticText> WidgetParent::MakeStaticText(TStaticText&) {
    return std::make_unique<StaticTextWidget>(widget_);
}
std::unique_ptr<NativeImage> WidgetParent::MakeImage(TImage& owner) {
    return std::make_unique<ImageWidget>(widget_, owner);
}
std::unique_ptr<NativeGrid> WidgetParent::MakeGrid(TStringGrid& owner) { return MakeGridWidget(widget_, owner); }

QWidget* Widget(const TControl* control) { return dynamic_cast<NativeWidget&>(control->Native()).Widget(); }
QPushButton* Widget(const TButton* button) { return &WidgetOf<ButtonWidget>(*button); }
QLineEdit* Widget(const TEdit* edit) { return &WidgetOf<EditWidget>(*edit); }
QLabel* Widget(const TStaticText* text) { return &WidgetOf<StaticTextWidget>(*text); }
QTableView* Widget(const TStringGrid* grid) {
    return qobject_cast<QTableView*>(Widget(static_cast<const TControl*>(grid)));
}

}  // namespace vcl::qt
