/*
 * Joins the toolkit-free report rules to Qt. A message is split around its quote, each part
 * becomes UTF-16, and ReportShown puts the shown text together, asking back through a measure
 * built on the box's font. Positions on both sides count UTF-16 units, so what Qt's boundary
 * finder returns can cut the rules' strings without conversion.
 */
#include "shell/qt/report_box.h"

#include "platform/qt/bridge.h"

#include <QTextBoundaryFinder>

#include <string_view>
#include <vector>

namespace shell::qt {

namespace {

// Copies the units, so the result does not depend on the view's storage. The length is passed
// along because a view need not end in a NUL and may hold one.
QString FromUtf16(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string ToUtf16(const QString& text) { return text.toStdU16String(); }

// Widths in the box's font; characters and directions from Qt's Unicode tables.
class QtTextMeasure : public TextMeasure {
public:
    explicit QtTextMeasure(const QFontMetrics& metrics) : metrics_(metrics) {}

    int Width(std::u16string_view text) const override { return metrics_.horizontalAdvance(FromUtf16(text)); }

    std::vector<size_t> CharacterBoundaries(std::u16string_view text) const override {
        const QString s = FromUtf16(text);
        std::vector<size_t> at{0};
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
        while (finder.toNextBoundary() >= 0) at.push_back(static_cast<size_t>(finder.position()));
        // ShortenedQuote counts back from the last position, so that must be the text's length; an
        // empty text gives just {0}.
        if (at.back() != text.size()) at.push_back(text.size());
        return at;
    }

    bool HasOwnDirection(std::u16string_view text) const override {
        // Whole code points are looked at, since half a surrogate pair would not tell the
        // direction of a letter beyond the first 65536.
        for (const char32_t c : FromUtf16(text).toUcs4()) {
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

private:
    const QFontMetrics& metrics_;
};

}  // namespace

QString ReportBoxText(const ReportParts& report, const QFontMetrics& metrics, int maxQuoteWidth) {
    using vcl::qt::ToQString;
    return FromUtf16(ReportShown(ToUtf16(ToQString(report.before)), ToUtf16(ToQString(report.quote)),
                                 ToUtf16(ToQString(report.after)), QtTextMeasure(metrics), maxQuoteWidth));
}

QString ReportBoxText(const std::string& message, size_t quoteBegin, size_t quoteEnd, const QFontMetrics& metrics,
                      int maxQuoteWidth) {
    return ReportBoxText(SplitReport(message, quoteBegin, quoteEnd), metrics, maxQuoteWidth);
}

}  // namespace shell::qt
