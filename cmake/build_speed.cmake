# What keeps the build short; included before the first target.

# lld links these binaries, with their debug information, in a fraction of the default linker's
# time.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld HAVE_LLD)
if(HAVE_LLD AND NOT CMAKE_CROSSCOMPILING)
  add_link_options(-fuse-ld=lld)
endif()

# Precompiled headers, on by default (-DPRECOMPILE_HEADERS=OFF turns them off). Qt's headers, and
# GoogleTest's, are then parsed once per build instead of once per source file. Every target gets the set of the
# layer it compiles against, decided by the libraries whose headers it sees (followed through their
# usage requirements, not through what is only linked): Qt Gui; Qt Widgets; either with
# GoogleTest; Qt Widgets with GoogleTest and Qt Test; GoogleTest alone. The cores, and whatever
# else sees neither, get none. A set holds only headers its targets could include themselves, so
# the Gui layer still cannot reach a widget. Each set is compiled once, by a small target of its
# own, and reused by every target of its layer: the flags of one build are the same for all of
# them, and GCC refuses a header compiled with other macros (-Winvalid-pch says so).
# With full debug information in every source they hardly paid (6 % less processor time); with the
# tests' sources on line tables (add_layer_flags below) a test source takes a third less.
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

# The targets defined in dir and below.
function(pch_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    pch_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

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

# Called once every target is defined.
function(add_precompiled_headers)
  if(NOT PRECOMPILE_HEADERS OR CMAKE_DISABLE_PRECOMPILE_HEADERS)
    return()
  endif()
  # Qt Test defines each test target's folders for QFINDTESTDATA, which no test here uses; with
  # them every test target would need a header set of its own.
  if(TARGET Qt6::Test)
    set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
  endif()
  pch_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    pch_layer(${target} layer)
    if(NOT layer)
      continue()
    endif()
    string(TOLOWER "pch_${layer}" donor)
    if(NOT TARGET ${donor})
      add_library(${donor} OBJECT EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
      if(layer MATCHES "^GUI")
        target_link_libraries(${donor} PRIVATE Qt6::Gui)
      elseif(layer MATCHES "^WIDGETS")
        target_link_libraries(${donor} PRIVATE Qt6::Widgets)
      endif()
      if(layer MATCHES "GTEST")
        target_link_libraries(${donor} PRIVATE GTest::gtest)
      endif()
      if(layer MATCHES "_TEST$")
        target_link_libraries(${donor} PRIVATE Qt6::Test)
      endif()
      target_precompile_headers(${donor} PRIVATE ${PCH_${layer}})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endforeach()
endfunction()

# Debug information and optimisation by layer, where a measurement showed they pay:
# - The tests' sources (every target that sees GoogleTest) carry line tables only (-g1): a failing
#   case's backtrace still names files, lines and functions, and with Qt's headers full debug
#   information was a quarter of a test source's compile time. The programs and their libraries
#   keep full debug information for the debugger (`make run`). FULL_TEST_DEBUG_INFO=ON keeps it
#   in the tests as well.
# - The sanitizer build needs no more than line tables anywhere: its reports name files and lines.
#   What sees no Qt there (the run-time routines, the canvas, the shell's rules, the cores and
#   their tests) is compiled at -O1, as the sanitizers' own documentation advises: the cores' tests
#   walk hundreds of millions of steps, seven times slower at -O0 under both sanitizers.
# A target's flags are its layer's (pch_layer), the same as its precompiled header set's.
option(FULL_TEST_DEBUG_INFO "Full debug information in the tests' sources too" OFF)
function(layer_flags layer out)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  set(flags)
  if(" ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}} " MATCHES " -g ")
    if(SANITIZE OR (layer MATCHES "GTEST" AND NOT FULL_TEST_DEBUG_INFO))
      list(APPEND flags -g1)
    endif()
  endif()
  if(SANITIZE AND layer MATCHES "^(GTEST)?$")
    list(APPEND flags -O1)
  endif()
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

# Called once every target is defined, after add_precompiled_headers.
function(add_layer_flags)
  pch_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(plain ${target} SUITE_PLAIN_BUILD)
    if(plain OR NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    pch_layer(${target} layer)
    layer_flags("${layer}" flags)
    if(flags)
      target_compile_options(${target} PRIVATE ${flags})
    endif()
  endforeach()
endfunction()
