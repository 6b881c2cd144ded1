#pragma once
// What a screen reader reads of a field, answered by the field itself rather than by the
// toolkit's own accessibility for line edits: Qt 6.4's spins for ever when asked for the word at
// the end of the text, and reports every attribute run as empty, so a reader that splits the text
// by those runs drops its last character.

#include <QAccessible>
#include <QString>

class QLineEdit;

namespace vcl::qt {

// The accessible face of a field: its text by character, word, sentence and line at every offset,
// and its attributes as one run over the whole text.
QAccessibleInterface* FieldAccessible(QLineEdit* edit);

// The piece of a one-line text that the boundary takes in at the offset, with where it starts and
// ends: a character, a word or a run of what lies between words, a sentence, or the line. At the
// end of the text the character is empty and the others are the last piece; an empty text has one
// empty piece; an offset outside the text has none (start and end -1).
QString TextPieceAt(const QString& text, int offset, QAccessible::TextBoundaryType boundary, int* start, int* end);

}  // namespace vcl::qt
