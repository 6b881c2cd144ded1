#include "shell/application.h"

#include "platform/qt_bridge.h"
#include "platform/rtl.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QScreen>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <string_view>
#include <vector>

namespace shell {

TApplication Application;

std::string ReportText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
        return message + ".";
    }
    return message;
}

namespace {

// A quote longer than this (in UTF-16 units) is measured only at its two ends, so that even a
// text of megabytes is shortened at once.
constexpr qsizetype kQuoteEndLength = 256;

// The positions between whole characters of s, from 0 to its length.
std::vector<qsizetype> CharacterBoundaries(const QString& s) {
    std::vector<qsizetype> at{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    while (finder.toNextBoundary() >= 0) at.push_back(finder.position());
    if (at.back() != s.size()) at.push_back(s.size());
    return at;
}

// The quote as it fits into maxWidth: whole, or as many whole characters of its start and of its
// end as fit, equally many of each, around an ellipsis.
QString ShortenedQuote(const QString& quote, const QFontMetrics& metrics, int maxWidth) {
    QString head = quote;
    QString tail = quote;
    if (quote.size() > 2 * kQuoteEndLength) {
        qsizetype h = kQuoteEndLength;
        if (quote[h - 1].isHighSurrogate()) --h;
        qsizetype t = kQuoteEndLength;
        if (quote[quote.size() - t].isLowSurrogate()) --t;
        head = quote.left(h);
        tail = quote.right(t);
    } else if (metrics.horizontalAdvance(quote) <= maxWidth) {
        return quote;
    }
    const std::vector<qsizetype> heads = CharacterBoundaries(head);
    const std::vector<qsizetype> tails = CharacterBoundaries(tail);
    const qsizetype tailStart = quote.size() - tail.size();
    // n characters from each end, which may not overlap.
    auto fits = [&](size_t n) {
        return n < heads.size() && n < tails.size() && heads[n] <= tailStart + tails[tails.size() - 1 - n];
    };
    auto shortened = [&](size_t n) {
        return head.left(heads[n]) + QChar(u'\u2026') + tail.mid(tails[tails.size() - 1 - n]);
    };
    size_t low = 0;  // the ellipsis alone always stands
    size_t high = std::min(heads.size(), tails.size());
    while (low + 1 < high) {
        const size_t mid = (low + high) / 2;
        if (fits(mid) && metrics.horizontalAdvance(shortened(mid)) <= maxWidth)
            low = mid;
        else
            high = mid;
    }
    return shortened(low);
}

// Whether the text holds a right-to-left letter or digit, or a mark that changes direction.
bool HasOwnDirection(const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            break;
        }
    }
    return false;
}

}  // namespace

QString ReportShown(const std::string& message, size_t quoteBegin, size_t quoteEnd, const QFontMetrics& metrics,
                    int maxQuoteWidth) {
    const std::string report = ReportText(message);
    QString text;
    if (quoteBegin < quoteEnd && quoteEnd <= message.size()) {
        const std::string_view whole(report);
        QString quote =
            ShortenedQuote(vcl::ToQString(whole.substr(quoteBegin, quoteEnd - quoteBegin)), metrics, maxQuoteWidth);
        QString before = vcl::ToQString(whole.substr(0, quoteBegin));
        if (HasOwnDirection(quote)) {
            // The quote in an isolate of its own direction; the sentence starts with a
            // left-to-right mark, so nothing in the quote decides the sentence's direction.
            quote = QChar(u'\u2068') + quote + QChar(u'\u2069');
            before.prepend(QChar(u'\u200e'));
        }
        text = before + quote + vcl::ToQString(whole.substr(quoteEnd));
    } else {
        text = vcl::ToQString(report);
    }
    // A NUL in a quoted text would end the message early in most text APIs; show it as a blank.
    text.replace(QChar(u'\0'), QChar(u' '));
    return text;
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
    if (own)
        ShowException(own->Message(), own->QuoteBegin(), own->QuoteEnd());
    else
        ShowException(error.what());
}

void TApplication::ShowException(const std::string& message, size_t quoteBegin, size_t quoteEnd) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(Title()), QString(), QMessageBox::Ok, mainForm_);
    // A quote takes at most a third of the screen's width, so that the box with its icon and the
    // rest of the sentence fits on the screen.
    const QScreen* screen = mainForm_ ? mainForm_->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 640;
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QFontMetrics metrics(label ? label->font() : box.font());
    box.setText(ReportShown(message, quoteBegin, quoteEnd, metrics, std::clamp(screenWidth / 3, 100, 400)));
    box.exec();
}

void TApplication::Reset() {
    mainForm_ = nullptr;
    terminated_ = false;
}

}  // namespace shell
