/*
 * Reads real Qt windows back for tests, as grabbed pixels and as the roles and names that Qt's
 * accessibility interfaces report, and clicks widgets through QTest. A message box is caught by a
 * timer polling on the same thread while the action runs. The accessibility readers return default
 * or empty results for a widget without the interface they need.
 */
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
    // A modal box holds action inside a nested event loop, which still delivers timeouts, so the
    // box can be read and closed from here.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        // Later boxes are closed too, but the first one's record stays.
        if (!seen) {
            seen = MessageBoxSeen{box->windowTitle().toStdString(), box->text().toStdString(),
                                  box->icon() == QMessageBox::Critical, static_cast<int>(box->buttons().size())};
            seen->frame = box->frameGeometry();
            if (const QScreen* screen = box->screen()) seen->screen = screen->availableGeometry();
            // Qt's own object name for the text label; if it is not found, label stays a null
            // image and labelRoom 0.
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                seen->label = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
                seen->labelRoom = label->contentsRect().width();
                seen->labelFont = label->font();
            }
        }
        // A box without an OK button is rejected instead, since leaving it open would keep action
        // from returning.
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
    // Each entry pairs an interface with its relation; with several labels, the first is taken.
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

// A fixed format without alpha, whatever format the grab had.
QImage Shown(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

::testing::AssertionResult ShowsItsSurface(vcl::TImage* image) {
    if (!image->HasCanvas()) return ::testing::AssertionFailure() << image->Name << " has no surface yet";
    return SameImage(Shown(Q(image)), vcl::qt::CanvasImage(image->Canvas()));
}

}  // namespace testsupport
