#include "platform/qt/field_accessible.h"

#include <QAccessibleWidget>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTextBoundaryFinder>

#include <vector>

namespace vcl::qt {

namespace {

// Where the pieces of the text begin and end, 0 and its length included. A boundary that starts
// or ends no item (between two marks of punctuation, say) joins its neighbours into one piece.
std::vector<int> Boundaries(const QString& text, QAccessible::TextBoundaryType boundary) {
    std::vector<int> at{0};
    if (boundary == QAccessible::LineBoundary || boundary == QAccessible::ParagraphBoundary ||
        boundary == QAccessible::NoBoundary) {
        if (!text.isEmpty()) at.push_back(static_cast<int>(text.size()));
        return at;
    }
    const auto type = boundary == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                      : boundary == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                              : QTextBoundaryFinder::Sentence;
    QTextBoundaryFinder finder(type, text);
    const auto items = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
    // Each step moves forward, and the finder answers -1 past the end: the walk ends.
    for (qsizetype p = finder.toNextBoundary(); p > 0; p = finder.toNextBoundary()) {
        if (p == text.size() || type == QTextBoundaryFinder::Grapheme || (finder.boundaryReasons() & items))
            at.push_back(static_cast<int>(p));
        if (p >= text.size()) break;
    }
    if (at.back() != text.size()) at.push_back(static_cast<int>(text.size()));
    return at;
}

// Text attributes under the names and in the forms of IAccessible2, which the toolkit's AT-SPI
// bridge renames to AT-SPI's own ("font-family" to "family-name", "rgb(0,0,0)" to "0,0,0"); it
// drops any name it does not know, and a weight of "normal". Every value is non-empty: the bridge
// takes a value that is not there as it comes.
QString Attributes(const QLineEdit* edit) {
    const QFontInfo font(edit->font());
    const QColor text = edit->palette().color(QPalette::Text), base = edit->palette().color(QPalette::Base);
    auto rgb = [](const QColor& c) { return QString("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue()); };
    return QString("font-family:%1;font-size:%2pt;font-weight:%3;font-style:%4;color:%5;background-color:%6;")
        .arg(font.family().isEmpty() ? QString("sans-serif") : font.family())
        .arg(font.pointSize())
        .arg(font.bold() ? 700 : 400)
        .arg(font.italic() ? "italic" : "normal")
        .arg(rgb(text), rgb(base));
}

class FieldInterface : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit FieldInterface(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Shown();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value && !Edit()->isReadOnly()) Edit()->setText(text);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = Edit()->isReadOnly();
        s.editable = !s.readOnly;
        s.passwordEdit = Edit()->echoMode() != QLineEdit::Normal;
        s.selectableText = true;
        return s;
    }

    // ---- the text ----
    QString text(int startOffset, int endOffset) const override {
        const QString shown = Shown();
        if (startOffset < 0 || endOffset > shown.size() || startOffset > endOffset) return {};
        return shown.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override {
        return TextPieceAt(Shown(), offset, boundary, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override {
        const QString shown = Shown();
        int at = -1, atEnd = -1;
        TextPieceAt(shown, offset, boundary, &at, &atEnd);
        if (at <= 0) {
            *start = *end = -1;
            return {};
        }
        return TextPieceAt(shown, at - 1, boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override {
        const QString shown = Shown();
        int at = -1, atEnd = -1;
        TextPieceAt(shown, offset, boundary, &at, &atEnd);
        if (atEnd < 0 || atEnd >= shown.size()) {
            *start = *end = -1;
            return {};
        }
        return TextPieceAt(shown, atEnd, boundary, start, end);
    }
    // The field's text is one run: one font and one pair of colours from its first character to
    // its last, wherever inside it, or just after it, the run is asked for.
    QString attributes(int offset, int* start, int* end) const override {
        const int count = characterCount();
        if (offset < 0 || offset > count) {
            *start = *end = -1;
            return {};
        }
        *start = 0;
        *end = count;
        return Attributes(Edit());
    }

    // ---- the cursor and the selection ----
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !Edit()->hasSelectedText()) return;
        *start = static_cast<int>(Edit()->selectionStart());
        *end = *start + static_cast<int>(Edit()->selectedText().size());
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) Edit()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) Edit()->setSelection(start, end - start);
    }
    QRect characterRect(int offset) const override {
        const QString shown = Shown();
        if (offset < 0 || offset >= shown.size()) return {};
        const QFontMetrics metrics(Edit()->font());
        // Measured from the cursor, which stands where the field has scrolled its text to.
        const int cursorX = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        const int x = cursorX + metrics.horizontalAdvance(shown.left(offset)) -
                      metrics.horizontalAdvance(shown.left(Edit()->cursorPosition()));
        const QRect local(x, (Edit()->height() - metrics.height()) / 2, metrics.horizontalAdvance(shown.mid(offset, 1)),
                          metrics.height());
        return QRect(Edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = Edit()->mapFromGlobal(point);
        return Edit()->rect().contains(local) ? Edit()->cursorPositionAt(local) : -1;
    }
    void scrollToSubstring(int start, int end) override {
        Edit()->setCursorPosition(end);
        Edit()->setCursorPosition(start);
    }

    // ---- editing ----
    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        if (Edit()->isReadOnly()) return;
        const QString now = Edit()->text();
        if (start < 0 || end > now.size() || start > end) return;
        Edit()->setText(now.left(start) + text + now.mid(end));
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
    // What the field shows: its text, or one star a character where it hides it.
    QString Shown() const {
        switch (Edit()->echoMode()) {
        case QLineEdit::Normal:
            return Edit()->text();
        case QLineEdit::NoEcho:
            return {};
        default:
            return QString(Edit()->text().size(), QChar('*'));
        }
    }
};

}  // namespace

QString TextPieceAt(const QString& text, int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) {
    const int count = static_cast<int>(text.size());
    if (offset == -1) offset = count;  // the bridge's way of saying "the end"
    if (offset < 0 || offset > count) {
        *start = *end = -1;
        return {};
    }
    if (count == 0 || (offset == count && boundary == QAccessible::CharBoundary)) {
        *start = *end = offset;
        return {};
    }
    const std::vector<int> at = Boundaries(text, boundary);
    // The piece that holds the offset; at the end, the last one.
    size_t i = 1;
    while (i + 1 < at.size() && at[i] <= offset) ++i;
    *start = at[i - 1];
    *end = at[i];
    return text.mid(*start, *end - *start);
}

QAccessibleInterface* FieldAccessible(QLineEdit* edit) { return new FieldInterface(edit); }

}  // namespace vcl::qt
