// The application on Qt: its message loop, the end of the loop, the title and the report box.

#include "shell/application.h"

#include "shell/qt/report_box.h"
#include "shell/qt/window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QScreen>

#include <algorithm>

namespace shell {

std::string TApplication::Title() const { return TitleFromPath(QCoreApplication::applicationFilePath().toStdString()); }

void TApplication::Run() {
    if (mainForm_) mainForm_->Show();
    if (!terminated_) QApplication::exec();
}

void TApplication::Terminate() {
    terminated_ = true;
    // The loop ends when it reaches this request, after the handler that asked has returned.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
}

void TApplication::ReleaseMouse() {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

void TApplication::ShowException(const std::string& message, size_t quoteBegin, size_t quoteEnd) {
    QWidget* main = mainForm_ ? qt::Widget(mainForm_) : nullptr;
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(Title()), QString(), QMessageBox::Ok, main);
    // A quote takes at most a third of the screen's width, so that the box with its icon and the
    // rest of the sentence fits on the screen.
    const QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 640;
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QFontMetrics metrics(label ? label->font() : box.font());
    box.setText(ReportShown(message, quoteBegin, quoteEnd, metrics, std::clamp(screenWidth / 3, 100, 400)));
    box.exec();
}

}  // namespace shell
