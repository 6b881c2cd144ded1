#include "testsupport/ui.h"

#include "platform/qt/bridge.h"
#include "shell/form.h"
#include "testsupport/surface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace testsupport {

std::optional<MessageBoxSeen> CatchMessageBox(const std::function<void()>& action) {
    std::optional<MessageBoxSeen> seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (!seen) {
            seen = MessageBoxSeen{box->windowTitle().toStdString(), box->text().toStdString(),
                                  box->icon() == QMessageBox::Critical, static_cast<int>(box->buttons().size())};
            seen->frame = box->frameGeometry();
            if (const QScreen* screen = box->screen()) seen->screen = screen->availableGeometry();
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                seen->label = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
                seen->labelRoom = label->contentsRect().width();
                seen->labelFont = label->font();
            }
        }
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}

Announced Announce(QWidget* widget) {
    Announced a;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface) return a;
    a.role = iface->role();
    a.name = iface->text(QAccessible::Name).toStdString();
    const auto labels = iface->relations(QAccessible::Label);
    if (!labels.isEmpty()) a.labelledBy = labels.front().first->text(QAccessible::Name).toStdString();
    return a;
}

std::vector<std::string> ColumnNames(QWidget* table) {
    std::vector<std::string> names;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(table);
    QAccessibleTableInterface* t = iface ? iface->tableInterface() : nullptr;
    if (!t) return names;
    for (int c = 0; c < t->columnCount(); ++c) names.push_back(t->columnDescription(c).toStdString());
    return names;
}

void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

QImage Shown(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

::testing::AssertionResult ShowsItsSurface(vcl::TImage* image) {
    if (!image->HasCanvas()) return ::testing::AssertionFailure() << image->Name << " has no surface yet";
    return SameImage(Shown(Q(image)), vcl::qt::CanvasImage(image->Canvas()));
}

namespace {

bool OfKind(vcl::TControl* control, shell::Kind kind) {
    switch (kind) {
    case shell::Kind::TButton:
        return dynamic_cast<vcl::TButton*>(control) != nullptr;
    case shell::Kind::TEdit:
        return dynamic_cast<vcl::TEdit*>(control) != nullptr;
    case shell::Kind::TStaticText:
        return dynamic_cast<vcl::TStaticText*>(control) != nullptr && dynamic_cast<vcl::TLabel*>(control) == nullptr;
    case shell::Kind::TLabel:
        return dynamic_cast<vcl::TLabel*>(control) != nullptr;
    case shell::Kind::TImage:
        return dynamic_cast<vcl::TImage*>(control) != nullptr;
    case shell::Kind::TStringGrid:
        return dynamic_cast<vcl::TStringGrid*>(control) != nullptr;
    case shell::Kind::TForm:
        return false;
    }
    return false;
}

std::string TextOf(vcl::TControl* control) {
    if (auto* b = dynamic_cast<vcl::TButton*>(control)) return b->Caption();
    if (auto* e = dynamic_cast<vcl::TEdit*>(control)) return e->Text();
    if (auto* s = dynamic_cast<vcl::TStaticText*>(control)) return s->Caption();
    return "";
}

}  // namespace

::testing::AssertionResult BuiltAsTableSays(shell::TForm& form, const shell::LayoutTable& layout) {
    auto fail = [] { return ::testing::AssertionFailure(); };
    if (layout.empty() || layout.front().kind != shell::Kind::TForm) return fail() << "the table has no window row";
    const shell::Row& window = layout.front();
    if (form.Caption() != window.text)
        return fail() << "caption \"" << form.Caption() << "\", not \"" << window.text << "\"";
    const QSize outer = Q(&form)->frameGeometry().size();
    if (outer != QSize(window.width, window.height)) {
        return fail() << "outer size " << outer.width() << "x" << outer.height() << ", not " << window.width << "x"
                      << window.height;
    }

    // Every widget in the window's client area is a control's.
    int built = 0;
    for (const QWidget* w : shell::qt::Scroller(&form)->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        built += w != nullptr;
    if (built != static_cast<int>(layout.size()) - 1)
        return fail() << built << " controls built for " << layout.size() - 1 << " rows";

    std::vector<std::pair<int, vcl::TControl*>> stops;
    for (size_t i = 1; i < layout.size(); ++i) {
        const shell::Row& row = layout[i];
        const std::string name(row.control);
        vcl::TControl* c = form.FindControl(row.control);
        if (!c) return fail() << "no control " << name;
        if (!OfKind(c, row.kind)) return fail() << name << " is not of its row's kind";
        const bool sizesItself = row.kind == shell::Kind::TStaticText || row.kind == shell::Kind::TLabel;
        if (c->Left() != row.left || c->Top() != row.top ||
            (!sizesItself && (c->Width() != row.width || c->Height() != row.height))) {
            return fail() << name << " at " << c->Left() << "," << c->Top() << " size " << c->Width() << "x"
                          << c->Height() << ", not " << row.left << "," << row.top << " size " << row.width << "x"
                          << row.height;
        }
        if (TextOf(c) != row.text)
            return fail() << name << " shows \"" << TextOf(c) << "\", not \"" << row.text << "\"";
        if (c->TabOrder != row.properties.tabOrder)
            return fail() << name << " has tab order " << c->TabOrder << ", not " << row.properties.tabOrder;
        if (!row.properties.name.empty()) {
            const std::string heard = Announce(Q(c)).name;
            if (heard != row.properties.name)
                return fail() << name << " is announced as \"" << heard << "\", not \"" << row.properties.name << "\"";
        }
        if (auto* grid = dynamic_cast<vcl::TStringGrid*>(c); grid && row.properties.grid) {
            const vcl::TStringGrid::Settings& shape = *row.properties.grid;
            if (grid->ColCount() != shape.colCount || grid->RowCount() != shape.rowCount)
                return fail() << name << " has " << grid->ColCount() << " columns and " << grid->RowCount() << " rows";
            if (!shape.columnNames.empty() && ColumnNames(grid) != shape.columnNames)
                return fail() << name << "'s columns are not announced by the names its row gives";
        }
        if (c->TabStop() && row.properties.tabOrder >= 0) stops.push_back({row.properties.tabOrder, c});
    }

    // The first stop by tab order has the focus as the window opens; Tab from each stop reaches
    // the next by tab order, and from the last the first.
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!stops.empty() && QApplication::focusWidget() != Q(stops.front().second))
        return fail() << stops.front().second->Name << ", the first tab stop, has no focus";
    for (size_t i = 0; stops.size() > 1 && i < stops.size(); ++i) {
        vcl::TControl* from = stops[i].second;
        vcl::TControl* to = stops[(i + 1) % stops.size()].second;
        Q(from)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(Q(from), Qt::Key_Tab);
        QWidget* reached = QApplication::focusWidget();
        if (reached != Q(to)) {
            return fail() << "Tab from " << from->Name << " goes to "
                          << (reached ? reached->objectName().toStdString() : std::string("nothing")) << ", not "
                          << to->Name;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
