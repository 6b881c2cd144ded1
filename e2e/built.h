#pragma once
// The programs this build made, as they registered (add_program): each one's name, where its
// binary is, and its window's layout table, for the cases that go through all of them.

#include "shell/layout.h"
#include "suite/programs.h"

#include <QString>

#include <string>
#include <vector>

namespace e2e {

struct BuiltProgram {
    std::string name;
    QString path;
    const shell::LayoutTable& layout;
};

inline std::vector<BuiltProgram> BuiltPrograms() {
#define PROGRAM(name, Class, binary) {#name, binary, Class::Layout()},
    return {SUITE_PROGRAMS(PROGRAM)};
#undef PROGRAM
}

}  // namespace e2e
