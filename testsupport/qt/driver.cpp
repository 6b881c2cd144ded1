// The window tests' driver on Qt: Qt Test's simulated input to the widgets behind the controls,
// what a widget shows rendered as the window system would draw it, the accessibility interfaces a
// screen reader asks.

#include "testsupport/driver.h"

#include "platform/qt/bridge.h"
#include "testsupport/surface.h"
#include "testsupport/ui.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace testsupport {

namespace {

// Each flag is tested by its own bit, so kShift | kControl gives both modifiers and a bit known to
// neither test is dropped.
Qt::KeyboardModifiers Modifiers(unsigned held) {
    Qt::KeyboardModifiers m;
    if (held & kShift) m |= Qt::ShiftModifier;
    if (held & kControl) m |= Qt::ControlModifier;
    return m;
}

// Qt has two Enter keys: Key_Return is the main one, Key_Enter the keypad's. The switch has no
// default, so a compiler that warns of unhandled enumerators can point out a key added without a
// mapping.
Qt::Key QtKey(Key key) {
    switch (key) {
    case Key::Tab:
        return Qt::Key_Tab;
    case Key::Enter:
        return Qt::Key_Return;
    case Key::KeypadEnter:
        return Qt::Key_Enter;
    case Key::Escape:
        return Qt::Key_Escape;
    case Key::Space:
        return Qt::Key_Space;
    case Key::Backspace:
        return Qt::Key_Backspace;
    case Key::Home:
        return Qt::Key_Home;
    case Key::End:
        return Qt::Key_End;
    case Key::Left:
        return Qt::Key_Left;
    case Key::Right:
        return Qt::Key_Right;
    case Key::Insert:
        return Qt::Key_Insert;
    }
    return Qt::Key_unknown;
}

// A key as the window system delivers it: Shift+Tab comes as Backtab, the keypad's Enter with
// the keypad's modifier.
void Send(QWidget* to, Key key, unsigned held) {
    Qt::Key k = QtKey(key);
    Qt::KeyboardModifiers m = Modifiers(held);
    // Only the key changes here: m was taken from held before, so Backtab still carries the Shift
    // modifier. Shift with any other key leaves the key as it is.
    if (key == Key::Tab && (held & kShift)) k = Qt::Key_Backtab;
    if (key == Key::KeypadEnter) m |= Qt::KeypadModifier;
    QTest::keyClick(to, k, m);
}

Qt::MouseButton QtButton(vcl::TMouseButton button) {
    switch (button) {
    case vcl::mbLeft:
        return Qt::LeftButton;
    case vcl::mbRight:
        return Qt::RightButton;
    case vcl::mbMiddle:
        return Qt::MiddleButton;
    }
    return Qt::NoButton;
}

// Roles outside the four named ones all become Other, so two controls with different Qt roles can
// compare equal here. A test that must tell another role apart needs a case of its own.
Role RoleOf(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Window:
        return Role::Window;
    case QAccessible::EditableText:
        return Role::Edit;
    case QAccessible::Button:
        return Role::Button;
    case QAccessible::Table:
        return Role::Table;
    default:
        return Role::Other;
    }
}

Heard Portable(const Announced& heard) { return {RoleOf(heard.role), heard.name, heard.labelledBy}; }

// Copies pixel by pixel through PixelColor, so the tests get the canvas's own colour order, red in
// the low byte, whatever the image's format.
vcl::TCanvas Picture(const QImage& image) {
    vcl::TCanvas picture(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) picture.SetPixel(x, y, PixelColor(image, x, y));
    return picture;
}

// Carries out the Driver calls by asking Q for the widget behind a control or form and acting on
// that. It keeps no state of its own: focus, activation and clipboard belong to the application,
// so the calls depend on what earlier ones left there. A test activates the window first, because
// keys without a named target go to the widget in focus.
class QtDriver : public Driver {
public:
    std::string Name() const override { return "Qt"; }

    ::testing::AssertionResult Activate(const shell::TForm& form) override {
        QWidget* widget = Q(&form);
        QApplication::setActiveWindow(widget);
        // The order matters: the window must be on screen before it can become active, and the
        // focus is looked at only once it is active. Both waits run the event loop, and each has
        // its own message so that a timeout tells which step failed.
        if (!QTest::qWaitForWindowExposed(widget)) return ::testing::AssertionFailure() << "the window is not exposed";
        if (!QTest::qWaitForWindowActive(widget)) return ::testing::AssertionFailure() << "the window is not active";
        const std::vector<vcl::TControl*> stops = form.TabStops();
        if (!stops.empty() && !HasFocus(*stops.front()))
            return ::testing::AssertionFailure() << stops.front()->Name << ", the first tab stop, has no focus";
        return ::testing::AssertionSuccess();
    }
    // The application has no focus widget while none of its windows is active, so this is false
    // for each control until the form has been activated.
    bool HasFocus(const vcl::TControl& control) override { return QApplication::focusWidget() == Q(&control); }
    void Focus(const vcl::TControl& control) override { Q(&control)->setFocus(Qt::OtherFocusReason); }
    std::string SelectedText(const vcl::TEdit& edit) override { return Q(&edit)->selectedText().toStdString(); }
    ::testing::AssertionResult LeaveAndReturn(const shell::TForm& form) override {
        // Lives on the stack until the return value has been worked out, so the form is active
        // again before this window is destroyed, and the early return cleans it up too.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        if (!QTest::qWaitForWindowActive(&other))
            return ::testing::AssertionFailure() << "the other window is not active";
        return ReturnedTo(form);
    }
    // The offscreen platform has no window manager to give the activation back.
    ::testing::AssertionResult ReturnedTo(const shell::TForm& form) override {
        QApplication::setActiveWindow(Q(&form));
        if (!QTest::qWaitForWindowActive(Q(&form))) return ::testing::AssertionFailure() << "the window is not active";
        return ::testing::AssertionSuccess();
    }

    // The focus is asked anew at each press, so after a Tab the next key lands on the widget that
    // Tab reached.
    void Press(Key key, unsigned held) override { Send(QApplication::focusWidget(), key, held); }
    void Press(char letter, unsigned held) override {
        // Counts from Key_A, so letter must be a capital: 'C' is two past 'A' and gives Key_C,
        // while a small letter would land outside the letter keys. Shift comes only from held.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(Qt::Key_A + (letter - 'A')), Modifiers(held));
    }
    // Goes straight to the named control, whether or not it has the focus, and with no modifier
    // held.
    void Press(const vcl::TControl& to, Key key) override { Send(Q(&to), key, kNone); }
    void Type(std::string_view text) override {
        // The target is looked up once, before the first character, so the whole text goes to that
        // widget even if typing moves the focus.
        QTest::keyClicks(QApplication::focusWidget(), vcl::qt::ToQString(text));
    }
    void Click(const vcl::TControl& control, int x, int y) override {
        // Sent to the widget itself, so x and y stay in the control's own coordinates, unlike the
        // double click and Mouse below, which go through the window and must convert them.
        QTest::mouseClick(Q(&control), Qt::LeftButton, {}, QPoint(x, y));
    }
    // Through the window system's path, which turns the second quick press into a double click.
    void DoubleClick(const vcl::TControl& control, int x, int y, vcl::TMouseButton button) override {
        const QWidget* widget = Q(&control);
        // The event goes to the window, so the point is converted: (3, 4) in a control that sits
        // at (10, 20) becomes (13, 24). windowHandle() is null until the window has been created
        // natively, so the form must have been shown.
        QTest::mouseDClick(widget->window()->windowHandle(), QtButton(button), {},
                           widget->mapTo(widget->window(), QPoint(x, y)));
    }
    // Through the top-level window, as the window system delivers it, so that the application
    // hands it to the widget under the point or to the one that holds the mouse.
    void Mouse(const vcl::TControl& control, int x, int y, vcl::TMouseButton button, bool down,
               unsigned held) override {
        const QWidget* widget = Q(&control);
        QWindow* window = widget->window()->windowHandle();
        const QPoint at = widget->mapTo(widget->window(), QPoint(x, y));
        const Qt::MouseButton b = QtButton(button);
        // Press and release are separate calls, so a test can press on one control and release
        // over another, or look at the state in between.
        if (down) {
            QTest::mousePress(window, b, Modifiers(held), at);
        } else {
            QTest::mouseRelease(window, b, Modifiers(held), at);
        }
    }
    // Handles what is already queued and returns; it does not wait for timers or events still to
    // come.
    void TakeMessages() override { QCoreApplication::processEvents(); }
    void SetClipboard(std::string_view text) override { QApplication::clipboard()->setText(vcl::qt::ToQString(text)); }

    // The qualified name is needed: inside the class the member Shown hides the free function of
    // the same name. The same holds for ColumnNames and Announce below.
    vcl::TCanvas Shown(const vcl::TControl& control) override { return Picture(testsupport::Shown(Q(&control))); }
    vcl::TCanvas Shown(const shell::TForm& form) override { return Picture(testsupport::Shown(&form)); }
    vcl::TColor SystemColor(vcl::TColor color) override { return vcl::ColorToRGB(color); }
    // The offscreen platform draws no frame, so the client area is the whole window.
    void SetClientWidth(const shell::TForm& form, int width) override {
        // The height stays as it was. Events are processed at once, so that whatever the resize
        // queued is done before the caller measures.
        Q(&form)->resize(width, Q(&form)->height());
        QApplication::processEvents();
    }
    int TextWidth(const vcl::TControl& control) override {
        const QWidget* widget = Q(&control);
        QString text;
        // The three widget classes are unrelated, so at most one cast succeeds. The width is that
        // of the text alone in the widget's font, without frame or padding.
        if (auto* edit = qobject_cast<const QLineEdit*>(widget)) text = edit->text();
        if (auto* button = qobject_cast<const QAbstractButton*>(widget)) text = button->text();
        if (auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
        return widget->fontMetrics().horizontalAdvance(text);
    }
    // The line edit's contents less the margin it keeps on each side of its text.
    int TextRoom(const vcl::TEdit& edit) override {
        const QLineEdit* widget = Q(&edit);
        QStyleOptionFrame option;
        option.initFrom(widget);
        // The style works out the contents rectangle from this option, so it must carry the frame
        // the widget really has; a frameless edit gets 0, or its room would come out too small.
        option.lineWidth =
            widget->hasFrame() ? widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, widget) : 0;
        const QRect contents = widget->style()->subElementRect(QStyle::SE_LineEditContents, &option, widget);
        // 2 * 2 is two pixels on each side: contents 100 wide with no text margins leave 96 for
        // text.
        return contents.width() - widget->textMargins().left() - widget->textMargins().right() - 2 * 2;
    }

    Area Outer(const shell::TForm& form) override {
        const QRect r = Q(&form)->frameGeometry();
        return {r.left(), r.top(), r.width(), r.height()};
    }
    int ControlsShown(const shell::TForm& form) override {
        // Direct children only: a control's inner widgets, such as a grid's viewport or scroll
        // bars, would otherwise raise the count above the number of rows.
        return static_cast<int>(
            shell::qt::Scroller(&form)->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size());
    }
    std::vector<std::string> ColumnNames(const vcl::TStringGrid& grid) override {
        return testsupport::ColumnNames(&grid);
    }

    Heard Announce(const vcl::TControl& control) override { return Portable(testsupport::Announce(&control)); }
    Heard Announce(const shell::TForm& form) override { return Portable(testsupport::Announce(&form)); }
    ::testing::AssertionResult HearsWholeValue(const vcl::TEdit& edit) override {
        // The attributes are asked first: the toolkit's own line edit answers them never, and
        // a reader that gets an empty run there reads nothing of the value.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(Q(&edit));
        // A widget without an accessible interface and one whose interface offers no text end in
        // the same failure below.
        QAccessibleTextInterface* value = iface ? iface->textInterface() : nullptr;
        if (!value) return ::testing::AssertionFailure() << edit.Name << " has no text for a reader";
        const int count = value->characterCount();
        if (count == 0) return ::testing::AssertionFailure() << edit.Name << " tells a reader no characters";
        int start = -1, end = -1;
        // Asked at the last character, the run must reach back over the whole value: for "abc" the
        // offset is 2 and the answer must be 0 to 3. The -1 in both makes a call that sets neither
        // fail the test.
        value->attributes(count - 1, &start, &end);
        if (start != 0 || end != count)
            return ::testing::AssertionFailure()
                   << "the attributes run from " << start << " to " << end << " of " << count;
        // The offset is one past the last character, where the cursor stands after typing. The
        // answer must be the entire text, so a value of several words may not be cut to its last
        // one.
        const QString last = value->textAtOffset(count, QAccessible::WordBoundary, &start, &end);
        if (last != Q(&edit)->text())
            return ::testing::AssertionFailure() << "the word at the end is \"" << last.toStdString() << '"';
        return ::testing::AssertionSuccess();
    }
    // The shared checks ask these before they test something a toolkit may be unable to do. All
    // are true here, so BuiltAsTableSays compares announced names and grid columns instead of
    // passing over them.
    bool TellsLabels() const override { return true; }
    bool TellsRole(Role) const override { return true; }
    bool TakesHugePastes() const override { return true; }
    bool ResizesWindows() const override { return true; }
    bool TellsReaders() const override { return true; }

    std::optional<ReportSeen> CatchReport(const std::function<void()>& action) override {
        // nullopt means that no box was caught, which a caller can thus tell from a box with
        // nothing in it.
        const std::optional<MessageBoxSeen> box = CatchMessageBox(action);
        if (!box) return std::nullopt;
        const auto area = [](const QRect& r) { return Area{r.left(), r.top(), r.width(), r.height()}; };
        // Filled by position, so the order here must follow the fields of ReportSeen; two swapped
        // values of one type would still compile.
        ReportSeen seen{box->title,       box->text,         box->errorIcon,      box->buttons,
                        area(box->frame), area(box->screen), Picture(box->label), box->labelRoom};
        // Measured in the label's own font, word by word: "No file" compares "No" with "file" and
        // keeps the wider. A word has no space to wrap at, so the widest one is the least width
        // the label needs.
        const QFontMetrics metrics(box->labelFont);
        for (const QString& word : QString::fromStdString(box->text).split(QLatin1Char(' ')))
            seen.widestWord = std::max(seen.widestWord, metrics.horizontalAdvance(word));
        return seen;
    }
};

}  // namespace

// Made on the first call and shared by every later one. QtDriver has no fields, so nothing carries
// over between tests through the object itself.
Driver& TheDriver() {
    static QtDriver driver;
    return driver;
}

}  // namespace testsupport
