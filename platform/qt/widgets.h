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

namespace vcl::qt {

// The toolkit's part of a control on Qt: its widget.
class NativeWidget {
public:
    virtual ~NativeWidget() = default;
    virtual QWidget* Widget() = 0;
};

// Where controls are made: the widget that holds a window's controls.
class WidgetParent final : public NativeParent {
public:
    explicit WidgetParent(QWidget* widget) : widget_(widget) {}
    QWidget* Widget() const { return widget_; }

    std::unique_ptr<NativeButton> MakeButton(TButton& owner) override;
    std::unique_ptr<NativeEdit> MakeEdit(TEdit& owner) override;
    std::unique_ptr<NativeStaticText> MakeStaticText(TStaticText& owner) override;
    std::unique_ptr<NativeImage> MakeImage(TImage& owner) override;
    std::unique_ptr<NativeGrid> MakeGrid(TStringGrid& owner) override;

private:
    QWidget* widget_;
};

// The widget behind a control.
QWidget* Widget(const TControl* control);
QPushButton* Widget(const TButton* button);
QLineEdit* Widget(const TEdit* edit);
QLabel* Widget(const TStaticText* text);
QTableView* Widget(const TStringGrid* grid);

// The grid's widget, made in the parent's widget (grid.cpp).
std::unique_ptr<NativeGrid> MakeGridWidget(QWidget* parent, TStringGrid& owner);

}  // namespace vcl::qt
