#pragma once
// Results told to a screen reader as they appear. A field the program writes to while the user
// types elsewhere changes in silence for a reader, which speaks of the control the user is on; so
// each result the program writes is told once more, as a notification of the window's own.

#include <QString>

class QWidget;

namespace vcl::qt {

// Tells a reader the text the program has just written into the widget of a shown window: a
// field's new text, or a number written on a picture. Nothing moves the focus, and no window or
// text changes. The results of one turn of the event loop are told together once it has ended:
// one alone as it stands ("120"), several each after the name of the control that holds it
// ("D(a,b)= 6, n(a,b)= 72"). A new result takes the place of one the reader has not yet read,
// so a quick run of keys leaves no stale results to be read after the last one.
void AnnounceResult(QWidget* source, const QString& text);

}  // namespace vcl::qt
