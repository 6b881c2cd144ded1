#pragma once
// The Qt side of the controls: the widget behind each control, and the client area of a window
// as the parent the controls are made in. Only the Qt backend and the tests that drive real
// widgets include this.

#include "platform/controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

namespace vcl {

// The toolkit's part of a control on Qt: its widget.
class NativeWidget : public NativeControl {
public:
    virtual QWidget* Widget() = 0;
};

// Where controls are made: the widget that holds a window's controls.
class NativeParent {
public:
    explicit NativeParent(QWidget* widget) : widget_(widget) {}
    QWidget* Widget() const { return widget_; }

private:
    QWidget* widget_;
};

namespace qt {

// The widget behind a control.
QWidget* Widget(const TControl* control);
QPushButton* Widget(const TButton* button);
QLineEdit* Widget(const TEdit* edit);
QLabel* Widget(const TStaticText* text);
QTableView* Widget(const TStringGrid* grid);

}  // namespace qt

}  // namespace vcl
