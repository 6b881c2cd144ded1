// The toolkit on Qt: the start on the display chosen for the program, its windows, its message
// loop and the end of it, and the report box.

#include "shell/application.h"
#include "shell/backend.h"
#include "shell/qt/display.h"
#include "shell/qt/report_box.h"
#include "shell/qt/window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace shell {

namespace qt {

namespace {

class QtToolkit final : public NativeToolkit {
public:
    bool Start(const char* programPath) override {
        app_ = OpenDisplay(programPath);
        return app_ != nullptr;
    }

    std::unique_ptr<NativeWindow> MakeWindow(TForm& form) override { return qt::MakeWindow(form); }

    bool Run() override {
        // A quit asked for before may have been taken by a loop of its own (a message box's).
        if (!Application.Terminated()) QApplication::exec();
        return true;
    }

    void Quit() override {
        // The loop ends when it reaches this request, after the handler that asked has returned.
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    }

    void ShowReport(const TForm* owner, const std::string& title, const ReportParts& report) override {
        if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
        QWidget* main = owner ? Widget(owner) : nullptr;
        // The box of a main window lives as long as the window and is shown again for each report.
        // Qt's bridge to a screen reader holds each key until the reader has answered, up to a
        // tenth of a second, and then drops it unfreed where its widget has gone: a box destroyed
        // at once would lose the key that closed it that way, at every report.
        const auto stopBox = [](QWidget* parent) {
            return new QMessageBox(QMessageBox::Critical, QString(), QString(), QMessageBox::Ok, parent);
        };
        std::unique_ptr<QMessageBox> unowned;
        if (!main) {
            unowned.reset(stopBox(nullptr));
        } else if (!box_ || box_->parentWidget() != main) {
            delete box_;
            box_ = stopBox(main);
        }
        QMessageBox& box = main ? *box_ : *unowned;
        box.setWindowTitle(QString::fromStdString(title));
        const QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen();
        const int screenWidth = screen ? screen->availableGeometry().width() : 640;
        const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const QFontMetrics metrics(label ? label->font() : box.font());
        box.setText(ReportBoxText(report, metrics, MaxQuoteWidth(screenWidth)));
        box.exec();
    }

    std::string ProgramPath() const override { return QCoreApplication::applicationFilePath().toStdString(); }

    // Qt's Wayland client (6.4) can hang for ever in its own teardown: closing the connection, it
    // waits for its event thread, which waits in wl_display_read_events for a read that no other
    // thread will finish. The windows are gone and nothing is left to save, so on Wayland the
    // process ends here and the system closes the connection.
    void End(int code) override {
        if (QGuiApplication::platformName() == QLatin1String("wayland")) {
            std::fflush(nullptr);
            std::_Exit(code);
        }
        app_.reset();
    }

private:
    std::unique_ptr<QApplication> app_;
    // The main window's report box, destroyed with the window.
    QPointer<QMessageBox> box_;
};

}  // namespace

}  // namespace qt

NativeToolkit& Backend() {
    static qt::QtToolkit toolkit;
    return toolkit;
}

}  // namespace shell
