# What keeps the build short; included before the first target.

# lld links these binaries, with their debug information, in a fraction of the default linker's
# time.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld HAVE_LLD)
if(HAVE_LLD AND NOT CMAKE_CROSSCOMPILING)
  add_link_options(-fuse-ld=lld)
endif()

# Precompiled headers, on by default (-DPRECOMPILE_HEADERS=OFF turns them off). Qt's headers, and
# GoogleTest's, are then parsed once per build instead of once per source file. Every target of
# ours gets the set of the layer it compiles against (precompile_headers below, where it is
# defined; the BuildFlagsByLayer test holds every compile to it), decided by the libraries whose
# headers it sees (followed through their usage requirements, not through what is only linked):
# Qt Gui; Qt Widgets; either with GoogleTest; Qt Widgets with GoogleTest and Qt Test; GoogleTest
# alone. The cores, and whatever else sees neither, get none. A set holds only headers its targets could include themselves, so
# the Gui layer still cannot reach a widget. Each set is compiled once, by a small target of its
# own, and reused by every target of its layer: the flags of one build are the same for all of
# them, and GCC refuses a header compiled with other macros (-Winvalid-pch says so).
# With full debug information in every source they hardly paid (6 % less processor time); with the
# tests' sources on line tables (TEST_FLAGS below) a test source takes a third less.
# With ccache they need CCACHE_SLOPPINESS=pch_defines,time_macros.
# A cross-build (Windows) keeps them off: measured on the Linux build only.
set(precompile_default ON)
if(CMAKE_CROSSCOMPILING)
  set(precompile_default OFF)
endif()
option(PRECOMPILE_HEADERS "Precompile Qt's and GoogleTest's headers once per layer" ${precompile_default})

set(PCH_GUI <QGuiApplication> <QImage> <QPainter> <QFont> <QFontMetrics> <QColor> <QString> <QPoint> <QRect>
  <QDir> <QFile> <QFileInfo>)
set(PCH_WIDGETS ${PCH_GUI} <QApplication> <QWidget> <QMessageBox> <QLabel> <QPushButton> <QLineEdit> <QTableView>
  <QHeaderView> <QScrollArea> <QScrollBar> <QAbstractTableModel> <QAccessible> <QAccessibleWidget> <QMouseEvent>
  <QKeyEvent> <QTimer> <QScreen> <QWindow> <QClipboard>)
set(PCH_GTEST <gtest/gtest.h>)
set(PCH_GUI_GTEST ${PCH_GUI} <gtest/gtest.h>)
set(PCH_WIDGETS_GTEST ${PCH_WIDGETS} <QProcess> <QTemporaryDir> <gtest/gtest.h>)
set(PCH_WIDGETS_GTEST_TEST ${PCH_WIDGETS_GTEST} <QTest>)

# The layer of target: the name of its header set, or "" where it compiles against no Qt.
function(pch_layer target out)
  get_target_property(queue ${target} LINK_LIBRARIES)
  set(seen)
  while(queue)
    list(POP_FRONT queue lib)
    if(NOT TARGET "${lib}" OR lib IN_LIST seen)
      continue()  # a generator expression (what is only linked), a plain library, or seen
    endif()
    # Both names are kept: GoogleTest built from its sources (a cross-build) is known by its
    # aliases (GTest::gtest_main for gtest_main), which the tests below look for.
    list(APPEND seen ${lib})
    get_target_property(aliased ${lib} ALIASED_TARGET)
    if(aliased)
      set(lib ${aliased})
      list(APPEND seen ${lib})
    endif()
    get_target_property(interface ${lib} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND queue ${interface})
    endif()
  endwhile()
  set(layer "")
  if("Qt6::Widgets" IN_LIST seen)
    set(layer WIDGETS)
  elseif("Qt6::Gui" IN_LIST seen)
    set(layer GUI)
  endif()
  if("GTest::gtest" IN_LIST seen OR "GTest::gtest_main" IN_LIST seen)
    string(APPEND layer _GTEST)
    if(layer STREQUAL "WIDGETS_GTEST" AND "Qt6::Test" IN_LIST seen)
      string(APPEND layer _TEST)
    endif()
  endif()
  string(REGEX REPLACE "^_" "" layer "${layer}")
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# precompile_headers(target): the set of the target's layer, asked for where the target is
# defined (add_unit_test, add_bench, add_program, the backends' files and the folders' own
# targets). Its layer follows from all it links, some of which a folder defines later (the window
# tests of platform/ and shell/ link testsupport/), so the set is picked once the top folder is
# read, by a small target of the layer's own made the first time one of its targets asks.
function(precompile_headers target)
  if(PRECOMPILE_HEADERS AND NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
    # A deferred call's arguments are read when it runs: the target's name is written into it now.
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL reuse_precompiled_headers [[${target}]])")
  endif()
endfunction()

function(reuse_precompiled_headers target)
  pch_layer(${target} layer)
  if(NOT layer)
    return()
  endif()
  string(TOLOWER "pch_${layer}" donor)
  if(NOT TARGET ${donor})
    add_library(${donor} OBJECT EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
    if(layer MATCHES "^GUI")
      target_link_libraries(${donor} PRIVATE Qt6::Gui)
    elseif(layer MATCHES "^WIDGETS")
      target_link_libraries(${donor} PRIVATE Qt6::Widgets)
    endif()
    if(layer MATCHES "GTEST")
      target_link_libraries(${donor} PRIVATE suite_gtest)
    endif()
    if(layer MATCHES "_TEST$")
      target_link_libraries(${donor} PRIVATE Qt6::Test)
    endif()
    target_precompile_headers(${donor} PRIVATE ${PCH_${layer}})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()

# Debug information and optimisation, where a measurement showed they pay, as usage requirements:
# - The tests' sources (every target that sees GoogleTest, through suite_gtest) carry line tables
#   only (-g1): a failing case's backtrace still names files, lines and functions, and with Qt's
#   headers full debug information was a quarter of a test source's compile time. The programs and
#   their libraries keep full debug information for the debugger (`make run`).
#   FULL_TEST_DEBUG_INFO=ON keeps it in the tests as well.
# - The sanitizer build needs no more than line tables anywhere (suite_build): its reports name
#   files and lines. What sees no Qt Gui there (the run-time routines, the canvas, the shell's
#   rules, the cores and their tests: no QT_GUI_LIB, which Qt Gui defines for whatever sees its
#   headers) is compiled at -O1, as the sanitizers' own documentation advises: the cores' tests
#   walk hundreds of millions of steps, seven times slower at -O0 under both sanitizers.
# A precompiled header set's small target sees what its layer sees, and so has its flags.
option(FULL_TEST_DEBUG_INFO "Full debug information in the tests' sources too" OFF)
string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
set(TEST_FLAGS)
if(" ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}} " MATCHES " -g ")
  if(SANITIZE)
    target_compile_options(suite_build INTERFACE -g1)
  elseif(NOT FULL_TEST_DEBUG_INFO)
    set(TEST_FLAGS -g1)
  endif()
endif()
if(SANITIZE)
  target_compile_options(suite_build INTERFACE
    "$<$<NOT:$<IN_LIST:QT_GUI_LIB,$<TARGET_PROPERTY:COMPILE_DEFINITIONS>>>:-O1>")
endif()
