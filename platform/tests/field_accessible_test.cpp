// A field as a screen reader reads it through the toolkit's accessibility: its text by character,
// word, sentence and line at every offset, the end and an empty field included, and one run of
// attributes over the whole text.

#include "platform/qt/field_accessible.h"

#include <QAccessible>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Piece {
    std::string text;
    int start;
    int end;
};
bool operator==(const Piece& a, const Piece& b) { return a.text == b.text && a.start == b.start && a.end == b.end; }
void PrintTo(const Piece& p, std::ostream* out) { *out << '"' << p.text << "\" [" << p.start << ", " << p.end << ")"; }

Piece At(QAccessibleTextInterface* text, int offset, QAccessible::TextBoundaryType boundary) {
    Piece p{"", -2, -2};
    p.text = text->textAtOffset(offset, boundary, &p.start, &p.end).toStdString();
    return p;
}

struct Case {
    std::string text;
    // The word at each offset from 0 to the length, the end included.
    std::vector<Piece> words;
};

}  // namespace

TEST(FieldAccessible, EveryOffsetAnswersItsCharacterWordSentenceLineAndOneRun) {
    const std::vector<Case> cases = {
        {"24", {{"24", 0, 2}, {"24", 0, 2}, {"24", 0, 2}}},
        {"6", {{"6", 0, 1}, {"6", 0, 1}}},
        {"12 30", {{"12", 0, 2}, {"12", 0, 2}, {" ", 2, 3}, {"30", 3, 5}, {"30", 3, 5}, {"30", 3, 5}}},
        {"", {{"", 0, 0}}},
    };
    QLineEdit edit;
    // Owned by the toolkit's register of interfaces, which deletes it with the field.
    QAccessibleInterface* field = vcl::qt::FieldAccessible(&edit);
    QAccessible::registerAccessibleInterface(field);
    for (const Case& c : cases) {
        edit.setText(QString::fromStdString(c.text));
        EXPECT_EQ(field->role(), QAccessible::EditableText);
        QAccessibleTextInterface* text = field->textInterface();
        ASSERT_NE(text, nullptr);
        const int count = static_cast<int>(c.text.size());
        ASSERT_EQ(text->characterCount(), count);
        ASSERT_EQ(c.words.size(), static_cast<size_t>(count + 1)) << "the table's words for \"" << c.text << '"';
        for (int offset = 0; offset <= count; ++offset) {
            const std::string where = "\"" + c.text + "\" at " + std::to_string(offset);
            const Piece character = offset < count
                                        ? Piece{c.text.substr(static_cast<size_t>(offset), 1), offset, offset + 1}
                                        : Piece{"", count, count};
            EXPECT_EQ(At(text, offset, QAccessible::CharBoundary), character) << where;
            EXPECT_EQ(At(text, offset, QAccessible::WordBoundary), c.words[static_cast<size_t>(offset)]) << where;
            EXPECT_EQ(At(text, offset, QAccessible::SentenceBoundary), (Piece{c.text, 0, count})) << where;
            EXPECT_EQ(At(text, offset, QAccessible::LineBoundary), (Piece{c.text, 0, count})) << where;
            int start = -2, end = -2;
            const QString attributes = text->attributes(offset, &start, &end);
            EXPECT_EQ(start, 0) << where;
            EXPECT_EQ(end, count) << where << ": the run is the whole text";
            EXPECT_TRUE(attributes.contains("font-family:")) << where << ": " << attributes.toStdString();
        }
    }
}
