// A case whose program has ended under it: the helpers that look at the window stop the case at
// once and say how the program ended and what input it was sent last, instead of waiting for a
// picture or an answer that cannot come.

#include "e2e/places.h"
#include "e2e/xsession.h"
#ifdef APP_GCDLCM
#include "gcdlcm/window.h"
#endif

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <stdexcept>
#include <string>

using namespace e2e;

#ifdef APP_GCDLCM
TEST(EndedProgram, LookingAtItsWindowFailsAtOnceWithHowItEndedAndTheLastInput) {
    const shell::LayoutTable& layout = gcdlcm::TForm1::Layout();
    const QPoint finish = Middle(layout, "Button2"), fieldA = Middle(layout, "EditA");
    struct Case {
        const char* how;
        std::function<void(Program&, unsigned long)> end;
        std::string ending;
        std::string lastInput;
    };
    const Case cases[] = {
        {"its exit button", [&](Program&, unsigned long window) { Click(window, finish); },
         "gcdlcm ended with exit code 0",
         "click of button 1 at (" + std::to_string(finish.x()) + ", " + std::to_string(finish.y()) + ")"},
        {"a signal",
         [&](Program& program, unsigned long window) {
             Click(window, fieldA);
             Key("End");
             kill(static_cast<pid_t>(program.Pid()), SIGKILL);
         },
         "gcdlcm ended by signal 9 (Killed)", "key End"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Program program(APP_GCDLCM, Server->Display());
        const auto window = program.WaitForWindow(Caption(layout));
        ASSERT_NE(window, 0u);
        c.end(program, window);
        program.WaitForExit();
        const std::function<void()> looks[] = {[&] { Idle(window); }, [&] { Grab(window, Place(layout, "EditD")); }};
        for (const auto& look : looks) {
            try {
                look();
                ADD_FAILURE() << "looking at the window of a program that has ended did not fail";
            } catch (const std::runtime_error& failure) {
                const std::string what = failure.what();
                EXPECT_NE(what.find(c.ending), std::string::npos) << what;
                EXPECT_NE(what.find("the last input sent: " + c.lastInput), std::string::npos) << what;
            }
        }
    }
}
#endif
