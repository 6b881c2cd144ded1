#include "shell/application.h"

#include "platform/qt_bridge.h"
#include "platform/rtl.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>

namespace shell {

TApplication Application;

std::string ReportText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
        return message + ".";
    }
    return message;
}

std::string TitleFromPath(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find('.');
    if (dot != std::string::npos) name.resize(dot);
    for (size_t i = 1; i < name.size(); ++i) {
        if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
    }
    return name;
}

std::string TApplication::Title() const { return TitleFromPath(QCoreApplication::applicationFilePath().toStdString()); }

void TApplication::Run() {
    if (mainForm_ && !mainForm_->isVisible()) mainForm_->show();
    if (!terminated_) QApplication::exec();
}

void TApplication::Terminate() {
    terminated_ = true;
    // The loop ends when it reaches this request, after the handler that asked has returned.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
}

void TApplication::Guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        HandleException(error);
    } catch (...) {
        HandleException(std::runtime_error("Unknown error"));
    }
}

void TApplication::HandleException(const std::exception& error) {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    const auto* own = dynamic_cast<const rtl::Exception*>(&error);
    ShowException(own ? own->Message() : std::string(error.what()));
}

void TApplication::ShowException(const std::string& message) {
    // A NUL in a quoted text would end the message early in most text APIs; show it as a blank.
    const std::string report = ReportText(message);
    QString text = vcl::ToQString(report);
    text.replace(QChar(u'\0'), QChar(u' '));
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(Title()), text, QMessageBox::Ok, mainForm_);
    box.exec();
}

void TApplication::Reset() {
    mainForm_ = nullptr;
    terminated_ = false;
}

}  // namespace shell
