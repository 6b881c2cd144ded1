/*
 * Starts a private D-Bus session bus with accessibility switched on, connects the AT-SPI client
 * library to it, and reads other programs' windows through that connection. The bus has to be
 * running before a window is looked for, because starting it is also what initialises the library.
 * The tree snapshot and the field reader then share one path: poll until a window with the right
 * process id and title is announced, and walk down from it depth first. Objects the library hands
 * out carry a reference that is dropped after use; only the field reader keeps some, until it is
 * destroyed.
 */
#include "e2e/atspi.h"
#include "e2e/processes.h"
#include "e2e/wait.h"

#include <atspi/atspi.h>

#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

namespace {

// Takes ownership of a string from the library and frees it once copied. Null becomes an empty
// string, so a name or role that could not be read looks the same as an empty one.
std::string Take(gchar* text) {
    std::string s = text ? text : "";
    g_free(text);
    return s;
}

// Lets the library take in what the registry announced meanwhile (programs that came or went).
void Pump() {
    // FALSE keeps the iteration from blocking: the loop handles what is already waiting in the
    // default context and ends as soon as nothing is ready.
    while (g_main_context_iteration(nullptr, FALSE)) {}
}

// The enum class is referenced once and never released, so later calls reuse it. A state the
// library has no name for gives an empty string.
std::string StateName(AtspiStateType state) {
    static GEnumClass* states = static_cast<GEnumClass*>(g_type_class_ref(atspi_state_type_get_type()));
    const GEnumValue* value = g_enum_get_value(states, state);
    return value ? value->value_nick : "";
}

// Appends the object and then its descendants, so a parent stands before its children and depth
// tells the nesting. Errors are not asked for: a part that cannot be read stays empty and the walk
// goes on.
void Collect(AtspiAccessible* object, int depth, std::vector<AccessibleNode>& tree) {
    AccessibleNode node;
    node.depth = depth;
    node.role = Take(atspi_accessible_get_role_name(object, nullptr));
    node.name = Take(atspi_accessible_get_name(object, nullptr));
    if (GArray* relations = atspi_accessible_get_relation_set(object, nullptr)) {
        for (guint i = 0; i < relations->len; ++i) {
            AtspiRelation* relation = g_array_index(relations, AtspiRelation*, i);
            if (atspi_relation_get_relation_type(relation) == ATSPI_RELATION_LABELLED_BY) {
                for (gint t = 0; t < atspi_relation_get_n_targets(relation); ++t) {
                    AtspiAccessible* label = atspi_relation_get_target(relation, t);
                    node.labelledBy.push_back(Take(atspi_accessible_get_name(label, nullptr)));
                    g_object_unref(label);
                }
            }
            // The array does not release its elements, so each relation is dropped here and the
            // array's own storage after the loop.
            g_object_unref(relation);
        }
        g_array_free(relations, TRUE);
    }
    if (AtspiStateSet* set = atspi_accessible_get_state_set(object)) {
        if (GArray* states = atspi_state_set_get_states(set)) {
            for (guint i = 0; i < states->len; ++i)
                node.states.push_back(StateName(g_array_index(states, AtspiStateType, i)));
            g_array_free(states, TRUE);
        }
        g_object_unref(set);
    }
    const bool table = atspi_accessible_get_role(object, nullptr) == ATSPI_ROLE_TABLE;
    if (table) {
        if (AtspiTable* t = atspi_accessible_get_table_iface(object)) {
            const gint columns = atspi_table_get_n_columns(t, nullptr);
            for (gint c = 0; c < columns; ++c)
                node.columns.push_back(Take(atspi_table_get_column_description(t, c, nullptr)));
            g_object_unref(t);
        }
    }
    // Stored before the children are visited, which keeps the window first. The depth limit
    // applies after storing: a node at depth 16 still has its children walked, while one at depth
    // 17 is recorded but not entered.
    tree.push_back(node);
    // A table's cells (forty thousand in a grid) are not walked; its columns tell what they hold.
    if (table || depth > 16) return;
    const gint children = atspi_accessible_get_child_count(object, nullptr);
    for (gint i = 0; i < children; ++i) {
        if (AtspiAccessible* child = atspi_accessible_get_child_at_index(object, i, nullptr)) {
            Collect(child, depth + 1, tree);
            g_object_unref(child);
        }
    }
}

// The window named `window` of process `pid`, or nullptr; the caller unrefs it.
AtspiAccessible* FindWindow(long pid, const std::string& window) {
    // Programs that have registered since the last attempt are known only once their announcements
    // are handled, so this comes before the desktop is asked for its children.
    Pump();
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (!desktop) return nullptr;
    // The library caches what it has read. Without this, a repeated attempt could see the same old
    // list of programs and miss one that has just started.
    atspi_accessible_clear_cache(desktop);
    AtspiAccessible* found = nullptr;
    const gint apps = atspi_accessible_get_child_count(desktop, nullptr);
    for (gint i = 0; i < apps && !found; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
        if (!app) continue;
        // The search does not stop at the first program with this process id; if its windows do
        // not match, the remaining entries are still tried.
        if (static_cast<long>(atspi_accessible_get_process_id(app, nullptr)) == pid) {
            const gint windows = atspi_accessible_get_child_count(app, nullptr);
            for (gint w = 0; w < windows && !found; ++w) {
                AtspiAccessible* candidate = atspi_accessible_get_child_at_index(app, w, nullptr);
                if (!candidate) continue;
                // The title must match exactly, and the first match wins. Its reference is kept
                // for the caller, while each rejected candidate is dropped at once.
                if (Take(atspi_accessible_get_name(candidate, nullptr)) == window)
                    found = candidate;
                else
                    g_object_unref(candidate);
            }
        }
        g_object_unref(app);
    }
    g_object_unref(desktop);
    return found;
}

// The fields under an object in tree order, each with a reference the caller drops; a table's
// cells are not walked.
void CollectFields(AtspiAccessible* object, int depth, std::vector<void*>& fields) {
    const AtspiRole role = atspi_accessible_get_role(object, nullptr);
    // An extra reference is taken because the walk drops its own on the child when it returns;
    // without it the stored pointer could dangle. A field's children are walked too, so a field
    // inside another is listed after it.
    if (role == ATSPI_ROLE_TEXT || role == ATSPI_ROLE_ENTRY) fields.push_back(g_object_ref(object));
    if (role == ATSPI_ROLE_TABLE || depth > 16) return;
    const gint children = atspi_accessible_get_child_count(object, nullptr);
    for (gint i = 0; i < children; ++i) {
        if (AtspiAccessible* child = atspi_accessible_get_child_at_index(object, i, nullptr)) {
            CollectFields(child, depth + 1, fields);
            g_object_unref(child);
        }
    }
}

// While it lives, every call to a program over the bus gets a second, from the program's first
// moment on; then the library's own times again (800 ms, 15 s for a program just started).
class OneSecondEach {
public:
    OneSecondEach() { atspi_set_timeout(1000, 0); }
    // Sets fixed values, not the ones that were in force before. Instances must therefore not be
    // nested: the inner one would end the one-second limit for the outer one too.
    ~OneSecondEach() { atspi_set_timeout(800, 15000); }
    OneSecondEach(const OneSecondEach&) = delete;
    OneSecondEach& operator=(const OneSecondEach&) = delete;
};

AtspiTextBoundaryType BoundaryType(Boundary boundary) {
    switch (boundary) {
    case Boundary::Character:
        return ATSPI_TEXT_BOUNDARY_CHAR;
    case Boundary::WordStart:
        return ATSPI_TEXT_BOUNDARY_WORD_START;
    case Boundary::WordEnd:
        return ATSPI_TEXT_BOUNDARY_WORD_END;
    case Boundary::SentenceStart:
        return ATSPI_TEXT_BOUNDARY_SENTENCE_START;
    case Boundary::SentenceEnd:
        return ATSPI_TEXT_BOUNDARY_SENTENCE_END;
    case Boundary::LineStart:
        return ATSPI_TEXT_BOUNDARY_LINE_START;
    case Boundary::LineEnd:
        return ATSPI_TEXT_BOUNDARY_LINE_END;
    }
    // Reached only by a value outside the enumeration, since each enumerator returns in the
    // switch.
    return ATSPI_TEXT_BOUNDARY_CHAR;
}

}  // namespace

// Each step needs the one before: folder, daemon, daemon's address, accessibility switched on,
// library initialised. The address is stored last and only on full success, so Running() stays
// false after an early return, and the destructor still clears away whatever had been started.
AccessibilityBus::AccessibilityBus() {
    // A runtime folder of its own: the accessibility bus launcher puts its socket there under a
    // fixed name, which the bus of another test process running beside this one would take.
    char runtime[] = "/tmp/e2e-a11y-XXXXXX";
    // mkdtemp replaces the X's in place, so the name must be a writable array; the child process
    // reads the finished name from it below.
    if (!mkdtemp(runtime)) {
        failure_ = "no runtime folder";
        return;
    }
    runtimeDir_ = runtime;
    int out[2];
    if (pipe(out) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) {
        // The bus and what it starts (the accessibility bus launcher) see no display, so they
        // leave no mark on the test's X server for programs started after this bus has gone.
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("XDG_RUNTIME_DIR", runtime, 1);
        // Settings from memory, not from a settings daemon; the bus's own chatter goes nowhere.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, STDERR_FILENO);
        // --nofork keeps the daemon in this very process, so the pid the parent holds is the one
        // to stop later. --print-address=1 writes the address to descriptor 1, which is now the
        // pipe.
        execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1", static_cast<char*>(nullptr));
        // Reached only if the exec failed. _exit skips the exit handlers and stdio buffers copied
        // from the parent, which are not the child's to run or flush.
        _exit(127);
    }
    // With the parent's write end closed, a daemon that dies ends the pipe and the read below
    // returns at once instead of waiting out its time.
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        failure_ = "no dbus-daemon";
        return;
    }
    // Recorded before the address is read, so the destructor stops the daemon even when a later
    // step fails.
    daemon_ = pid;
    std::string address;
    // The address is read byte by byte up to the newline, since the running daemon keeps the pipe
    // open and no end of file comes. The ten seconds are allowed for each byte, not for the whole
    // line.
    pollfd wait{out[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, 10000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') address += c;
    close(out[0]);
    if (address.empty()) {
        failure_ = "dbus-daemon gave no address";
        return;
    }
    // Accessibility on, as a screen reader turns it on when it starts; then the address of the
    // accessibility bus behind it. This process reads the trees from there, told the address
    // directly: its own session bus was settled when the toolkit first asked for one. Programs are
    // told of the session bus one by one, so other tests' programs keep the environment they had.
    const std::string bus = "DBUS_SESSION_BUS_ADDRESS='" + address +
                            "' dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus ";
    // Zero means that the shell ran dbus-send and it succeeded. Only standard output is discarded,
    // so its error messages still reach the test's output.
    const int enabled =
        std::system((bus + "org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled "
                           "variant:boolean:true >/dev/null")
                        .c_str());
    std::string reply;
    if (FILE* pipe = popen((bus + "org.a11y.Bus.GetAddress").c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) reply += buffer;
        pclose(pipe);
    }
    // The opening mark, string and a quote, is 8 characters long. If it is found at 3 and the
    // address is unix:path=/x, the address starts at 11, the closing quote is at 23, and 23 - 3 -
    // 8 = 12 characters are taken. If the mark is missing, npos is passed on to the second
    // position and tested once.
    const size_t first = reply.find("string \"");
    const size_t last = first == std::string::npos ? first : reply.find('"', first + 8);
    if (enabled != 0 || last == std::string::npos) {
        failure_ = "dbus-send returned " + std::to_string(enabled) + ", the accessibility bus: " + reply;
        return;
    }
    setenv("AT_SPI_BUS_ADDRESS", reply.substr(first + 8, last - first - 8).c_str(), 1);
    const int init = atspi_init();
    // The variable is needed only while the library initialises; removed right after, it is not
    // inherited by programs started later.
    unsetenv("AT_SPI_BUS_ADDRESS");
    const bool ready = init == 0;
    if (!ready) failure_ = "atspi_init returned " + std::to_string(init);
    if (ready) address_ = address;
}

// The static is built at the first call and destroyed when the process exits normally, which stops
// the daemon. A failed start is not tried again: later calls return the same bus with its failure.
AccessibilityBus& AccessibilityBus::Shared() {
    static AccessibilityBus bus;
    return bus;
}

// Goes in reverse order of the start: the library lets go of the bus while the daemon still runs,
// then the daemon is stopped and reaped, and only then is its folder removed. A non-empty address
// is the sign that atspi_init succeeded.
AccessibilityBus::~AccessibilityBus() {
    if (!address_.empty()) atspi_exit();
    if (daemon_ > 0) {
        kill(daemon_, SIGTERM);
        waitpid(daemon_, nullptr, 0);
    }
    if (!runtimeDir_.empty()) {
        std::error_code ignored;
        // The overload with an error code is used so that a folder that cannot be removed does not
        // throw out of the destructor.
        std::filesystem::remove_all(runtimeDir_, ignored);
    }
}

QProcessEnvironment ReadableEnvironment(const AccessibilityBus& bus) {
    QProcessEnvironment env = ProgramEnvironment(Server->Display());
    // The address goes only into this copy, which the caller hands to the program; the test's own
    // environment is left alone.
    env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(bus.Address()));
    return env;
}

// The tree is filled only in the attempt that finds the window, so failed attempts leave nothing
// in it. It is a snapshot of that moment: nothing waits for the window to finish building its
// contents.
std::vector<AccessibleNode> AccessibleTree(long pid, const std::string& window, int timeoutMs) {
    std::vector<AccessibleNode> tree;
    WaitUntil(
        [&] {
            AtspiAccessible* found = FindWindow(pid, window);
            if (!found) return false;
            Collect(found, 0, tree);
            g_object_unref(found);
            return true;
        },
        timeoutMs, Meanwhile::Nothing);
    return tree;
}

// The fields are gathered once, when the window is found, and their positions serve as the index
// for the other methods; fields created later are not seen. A window without fields gives a
// Count() of 0 and no failure, unlike a window that was never announced.
FieldReader::FieldReader(long pid, const std::string& window, int timeoutMs) {
    const bool found = WaitUntil(
        [&] {
            AtspiAccessible* top = FindWindow(pid, window);
            if (!top) return false;
            CollectFields(top, 0, fields_);
            g_object_unref(top);
            return true;
        },
        timeoutMs, Meanwhile::Nothing);
    if (!found) failure_ = "the window \"" + window + "\" is not announced";
}

FieldReader::~FieldReader() {
    // Drops the reference taken when the field was collected. The class cannot be copied, so no
    // second reader drops it again.
    for (void* field : fields_) g_object_unref(field);
}

namespace {

// The text face of a field, or nullptr with the reason where it has none; the caller unrefs it.
AtspiText* TextOf(void* field, std::string& failure) {
    AtspiText* text = atspi_accessible_get_text_iface(static_cast<AtspiAccessible*>(field));
    if (!text) failure = "the field has no text interface";
    return text;
}

// Whether the call went through; where not, why, into `failure`.
bool Answered(GError* error, const std::string& call, std::string& failure) {
    // Takes over the error and frees it. On success the reason is left untouched, so Failure()
    // keeps telling of the last call that failed, even after later ones succeeded.
    if (!error) return true;
    failure = call + ": " + error->message;
    g_error_free(error);
    return false;
}

// The piece a text query gave, freed; nothing, with why, where the call failed.
std::optional<TextPiece> TakePiece(AtspiTextRange* range, GError* error, const std::string& call,
                                   std::string& failure) {
    if (!Answered(error, call, failure)) return std::nullopt;
    if (!range) {
        failure = call + " gave nothing";
        return std::nullopt;
    }
    // The text is copied before the range is freed; the content and the struct around it are
    // separate allocations and each needs its own g_free.
    TextPiece piece{range->content ? range->content : "", range->start_offset, range->end_offset};
    g_free(range->content);
    g_free(range);
    return piece;
}

}  // namespace

// An index at or beyond Count() throws std::out_of_range from at(), here and in the other queries.
// An empty field gives an empty string, while nothing means that the query failed.
std::optional<std::string> FieldReader::Text(size_t field) {
    const OneSecondEach deadline;
    AtspiText* text = TextOf(fields_.at(field), failure_);
    if (!text) return std::nullopt;
    GError* error = nullptr;
    // From 0 to -1 asks for the whole text, -1 standing for its end. The interface is dropped
    // before the answer is checked, so the early return leaks nothing.
    gchar* all = atspi_text_get_text(text, 0, -1, &error);
    g_object_unref(text);
    if (!Answered(error, "GetText", failure_)) return std::nullopt;
    return Take(all);
}

// AT-SPI counts characters, while Text() returns UTF-8 bytes, so the two lengths can differ: an é
// is one character but two bytes.
std::optional<int> FieldReader::CharacterCount(size_t field) {
    const OneSecondEach deadline;
    AtspiText* text = TextOf(fields_.at(field), failure_);
    if (!text) return std::nullopt;
    GError* error = nullptr;
    const gint count = atspi_text_get_character_count(text, &error);
    g_object_unref(text);
    if (!Answered(error, "CharacterCount", failure_)) return std::nullopt;
    return count;
}

std::optional<TextPiece> FieldReader::PieceAt(size_t field, int offset, Boundary boundary) {
    const OneSecondEach deadline;
    AtspiText* text = TextOf(fields_.at(field), failure_);
    if (!text) return std::nullopt;
    GError* error = nullptr;
    // By AT-SPI's rule a WordStart piece runs from one word's start to the next one's: in "one
    // two", offset 1 belongs to "one " with its space, from 0 to 4.
    AtspiTextRange* range = atspi_text_get_text_at_offset(text, offset, BoundaryType(boundary), &error);
    g_object_unref(text);
    return TakePiece(range, error, "GetTextAtOffset(" + std::to_string(offset) + ")", failure_);
}

std::optional<AttributeRun> FieldReader::RunAt(size_t field, int offset) {
    const OneSecondEach deadline;
    AtspiText* text = TextOf(fields_.at(field), failure_);
    if (!text) return std::nullopt;
    GError* error = nullptr;
    AttributeRun run;
    // FALSE leaves the field's default attributes out, so only those set on the run itself are
    // listed. The library writes the run's bounds straight into the result.
    GHashTable* attributes = atspi_text_get_attribute_run(text, offset, FALSE, &run.start, &run.end, &error);
    g_object_unref(text);
    if (!Answered(error, "GetAttributeRun(" + std::to_string(offset) + ")", failure_)) return std::nullopt;
    if (attributes) {
        GHashTableIter each;
        gpointer name = nullptr, value = nullptr;
        g_hash_table_iter_init(&each, attributes);
        // Names and values are copied into the map before the table that owns them is released.
        // Where no table came back, the run keeps its bounds with an empty map.
        while (g_hash_table_iter_next(&each, &name, &value))
            run.attributes[static_cast<const char*>(name)] = static_cast<const char*>(value);
        g_hash_table_unref(attributes);
    }
    return run;
}

std::optional<TextPiece> FieldReader::PieceAfter(size_t field, int offset, Boundary boundary) {
    const OneSecondEach deadline;
    AtspiText* text = TextOf(fields_.at(field), failure_);
    if (!text) return std::nullopt;
    GError* error = nullptr;
    // In "one two" with WordStart, offset 1 lies in the piece "one ", so the one after it is
    // "two", from 4 to 7.
    AtspiTextRange* range = atspi_text_get_text_after_offset(text, offset, BoundaryType(boundary), &error);
    g_object_unref(text);
    return TakePiece(range, error, "GetTextAfterOffset(" + std::to_string(offset) + ")", failure_);
}

std::optional<QRect> FieldReader::CharacterBox(size_t field, int offset) {
    const OneSecondEach deadline;
    AtspiText* text = TextOf(fields_.at(field), failure_);
    if (!text) return std::nullopt;
    GError* error = nullptr;
    AtspiRect* box = atspi_text_get_character_extents(text, offset, ATSPI_COORD_TYPE_SCREEN, &error);
    g_object_unref(text);
    if (!Answered(error, "GetCharacterExtents(" + std::to_string(offset) + ")", failure_) || !box) return std::nullopt;
    // The library gives a corner and a size, which is also what this QRect constructor takes.
    // QRect's right() is the last pixel inside: x 10 and width 8 give 17, not 18.
    const QRect rect(box->x, box->y, box->width, box->height);
    g_free(box);
    return rect;
}

std::optional<QRect> FieldReader::Box(size_t field) {
    const OneSecondEach deadline;
    // The position comes from the component interface, not the text one, so this does not depend
    // on the field offering its text.
    AtspiComponent* component = atspi_accessible_get_component_iface(static_cast<AtspiAccessible*>(fields_.at(field)));
    if (!component) {
        failure_ = "the field has no component interface";
        return std::nullopt;
    }
    GError* error = nullptr;
    AtspiRect* box = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error);
    g_object_unref(component);
    if (!Answered(error, "GetExtents", failure_) || !box) return std::nullopt;
    const QRect rect(box->x, box->y, box->width, box->height);
    g_free(box);
    return rect;
}

std::optional<std::pair<int, int>> FieldReader::Selection(size_t field) {
    const OneSecondEach deadline;
    AtspiText* text = TextOf(fields_.at(field), failure_);
    if (!text) return std::nullopt;
    GError* error = nullptr;
    AtspiRange* range = atspi_text_get_selection(text, 0, &error);
    g_object_unref(text);
    if (!Answered(error, "GetSelection(0)", failure_) || !range) return std::nullopt;
    // The end is the offset just after the last selected character: with "two" selected in "one
    // two" the pair is 4 and 7.
    const std::pair<int, int> selection(range->start_offset, range->end_offset);
    g_free(range);
    return selection;
}

}  // namespace e2e
