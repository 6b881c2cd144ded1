# The build on the Qt backend (platform/qt/, shell/qt/, testsupport/qt/). Each backend's file
# under cmake/ (this one, win32_programs.cmake, web_programs.cmake) is the whole build of that
# backend and defines the same six things, which the build calls and nothing else of a backend: add_backend_platform(),
# add_backend_shell() and add_backend_test_support(), the backend's parts of those layers (from
# platform/, shell/ and testsupport/, whose folders hold the sources) and their tests;
# add_backend_program(name), the program and its window tests; backend_test_main(kind out), the
# main a test of that kind links on this backend ("" where it has none, and the test is not
# built); finish_backend_programs(), once every program is registered. Where a backend has them,
# add_backend_suite_tests() adds the tests of the whole suite only its own calls can make (from
# tests/), and add_backend_test(name) runs a window test that is no program of its own.
if(BUILD_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Test)
else()
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
endif()
qt_standard_project_setup()
# Qt Test defines each test target's folders for QFINDTESTDATA, which no test here uses; with them
# every test target would need a precompiled header set of its own (cmake/build_speed.cmake).
if(TARGET Qt6::Test AND PRECOMPILE_HEADERS)
  set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
endif()
# No class here declares Qt signals of its own and no window comes from a .ui file, so neither
# the meta-object compiler nor the form compiler has anything to do.
set(CMAKE_AUTOMOC OFF)
set(CMAKE_AUTOUIC OFF)

# add_backend_platform(): the platform's parts on Qt (platform/backend.h says what they do), from
# platform/, and their tests:
#   canvas_text  the surface's text as a glyph mask, from Qt's font engine: Qt Gui;
#   controls     the controls' face (platform/controls.h) and their widgets (Qt Widgets).
function(add_backend_platform)
  target_sources(canvas_text PRIVATE qt/canvas_text.cpp qt/fonts.cpp qt/fonts.h qt/bridge.h)
  target_link_libraries(canvas_text PRIVATE Qt6::Gui)
  precompile_headers(canvas_text)
  target_sources(controls PRIVATE qt/controls.cpp qt/grid.cpp qt/field_accessible.cpp qt/field_accessible.h
    qt/announcement.cpp qt/announcement.h qt/widgets.h)
  target_link_libraries(controls PUBLIC Qt6::Gui Qt6::Widgets)
  precompile_headers(controls)
  add_unit_test(canvas_text_test MAIN surface SOURCES tests/canvas_text_test.cpp LIBS canvas_text)
  # The browser build's glyphs (web/glyph_table.inc) against this build's text on a surface.
  add_unit_test(web_glyphs_test MAIN surface SOURCES tests/web_glyphs_test.cpp web/glyphs.cpp LIBS canvas_text)
  if(TARGET web_glyphs_test)
    target_compile_definitions(web_glyphs_test PRIVATE GLYPH_TABLE="${CMAKE_CURRENT_SOURCE_DIR}/web/glyph_table.inc")
  endif()
  add_unit_test(field_accessible_test MAIN window SOURCES tests/field_accessible_test.cpp LIBS controls)
  add_unit_test(qt_grid_test MAIN window SOURCES qt/tests/grid_test.cpp LIBS controls Qt6::Test)
endfunction()

# add_backend_shell(): the shell on Qt (shell/backend.h says what it does), from shell/: the
# toolkit's start on the display chosen (display.cpp), its windows and their fitting to the window
# manager's frame (window.cpp), the loop and the report box (application.cpp, report_box.cpp), and
# what only X11 itself tells (x11.cpp: whether a server answers, the frame's extents); and the
# tests of a real process started and ended.
function(add_backend_shell)
  target_sources(shell PRIVATE qt/application.cpp qt/display.cpp qt/display.h qt/report_box.cpp qt/report_box.h
    qt/window.cpp qt/window.h qt/x11.cpp qt/x11.h)
  find_package(X11 REQUIRED COMPONENTS xcb)
  target_link_libraries(shell PRIVATE X11::xcb)
  precompile_headers(shell)
  if(NOT BUILD_TESTS)
    return()
  endif()
  # A small program built from a test table, so tests can start and end a real process.
  add_executable(shelldemo tests/shelldemo.cpp)
  target_link_libraries(shelldemo PRIVATE shell)
  precompile_headers(shelldemo)
  add_unit_test(shell_test MAIN window SOURCES tests/shell_test.cpp LIBS shell testsupport)
  target_compile_definitions(shell_test PRIVATE SHELLDEMO_PATH="$<TARGET_FILE:shelldemo>")
  add_dependencies(shell_test shelldemo)
endfunction()

# add_backend_test_support(): what the tests share on Qt, from testsupport/: the mains, picked by
# add_unit_test's MAIN, the checks of surfaces and images, and the window tests' driver.
function(add_backend_test_support)
  add_library(testsupport_surface_main STATIC surface_main.cpp)
  target_link_libraries(testsupport_surface_main PUBLIC Qt6::Gui suite_gtest)
  precompile_headers(testsupport_surface_main)
  add_library(testsupport_window_main STATIC window_main.cpp)
  target_link_libraries(testsupport_window_main PUBLIC Qt6::Widgets suite_gtest)
  precompile_headers(testsupport_window_main)

  # Checks of drawing surfaces and images: golden images, pixel comparisons. Qt Gui, no window.
  add_library(testsupport_surface STATIC golden.cpp golden.h surface.cpp surface.h)
  target_link_libraries(testsupport_surface PUBLIC canvas Qt6::Gui suite_gtest)
  precompile_headers(testsupport_surface)
  target_compile_definitions(testsupport_surface PUBLIC GOLDEN_DIR="${CMAKE_SOURCE_DIR}")
  add_unit_test(testsupport_golden_test MAIN surface SOURCES tests/golden_test.cpp LIBS testsupport_surface)

  # Driving real windows: opening them, clicks, message boxes, what the screen shows; the window
  # tests' driver on Qt (driver.h), by which the cases written once for every backend run here.
  target_sources(testsupport PRIVATE qt/driver.cpp ui.cpp ui.h)
  target_link_libraries(testsupport PUBLIC testsupport_surface shell Qt6::Test suite_gtest)
  precompile_headers(testsupport)

  # The main of the benchmarks that open a window.
  if(BUILD_BENCHMARKS)
    add_library(testsupport_bench_window_main STATIC bench_window_main.cpp)
    target_link_libraries(testsupport_bench_window_main PUBLIC Qt6::Widgets benchmark::benchmark)
    precompile_headers(testsupport_bench_window_main)
  endif()
endfunction()

# add_backend_suite_tests(): the tests of the whole suite that Qt's own calls make, from tests/.
function(add_backend_suite_tests)
  # Every registered program's window against its own layout table and its recorded picture.
  add_unit_test(windows_test MAIN window SOURCES windows_test.cpp LIBS testsupport suite_programs)

  # The README's pictures of the windows (`make screenshots`); a tool, not a test. Each program's
  # tests/screenshot.cpp drives its window to the picture.
  add_executable(screenshots screenshots.cpp ${SCREENSHOT_SOURCES})
  target_link_libraries(screenshots PRIVATE testsupport suite_programs)
  precompile_headers(screenshots)

  # What each manual page says of its window, against the window (packaging/app.1.in).
  add_unit_test(manual_pages_test MAIN window SOURCES manual_pages_test.cpp LIBS testsupport suite_programs)
  target_compile_definitions(manual_pages_test PRIVATE MANUAL_DIR="${CMAKE_BINARY_DIR}/packaging/man")

  # `make screenshots` leaves the tree as it was when nothing changed: two runs write the same bytes.
  add_test(NAME ScreenshotsAreReproducible
    COMMAND sh -c "rm -rf first second && \"$1\" \"$2\" first && \"$1\" \"$2\" second && diff -r first second"
      sh ${TEST_ENVIRONMENT_SCRIPT} $<TARGET_FILE:screenshots>
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

  # Every figure of the teacher's guide against the programs' cores and layout tables, and its two
  # languages side by side (docs/guide).
  add_unit_test(guide_test MAIN window SOURCES guide_test.cpp LIBS suite_programs)
  target_compile_definitions(guide_test PRIVATE GUIDE_DIR="${CMAKE_SOURCE_DIR}/docs/guide")

  # `make run`'s build (Makefile): configured without the tests, it looks for nothing of GoogleTest,
  # Qt Test or Google Benchmark, and builds a program with the compiler a fresh machine has. A test written into a folder's
  # CMakeLists.txt outside add_unit_test, or a program that reaches for a test library, stops it.
  add_test(NAME RunBuildNeedsNoTestLibraries
    COMMAND sh -c "rm -rf run-build && \"$0\" -S \"$1\" -B run-build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DBUILD_TESTS=OFF > run-build.log 2>&1 && \"$0\" --build run-build --target bangcalc >> run-build.log 2>&1 || { cat run-build.log; exit 1; }; ! grep -E '^(GTest_DIR|GTEST_INCLUDE_DIR|Qt6Test_DIR|benchmark_DIR)' run-build/CMakeCache.txt"
      ${CMAKE_COMMAND} ${CMAKE_SOURCE_DIR}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# surface: a QGuiApplication (fonts for the canvas's text, images); window and driven: a
# QApplication; each on the offscreen platform.
function(backend_test_main kind out)
  if(kind STREQUAL "surface")
    set(${out} testsupport_surface_main PARENT_SCOPE)
  else()
    set(${out} testsupport_window_main PARENT_SCOPE)
  endif()
endfunction()

# add_backend_program(name): the program from its folder's main.cpp, carrying its icon, and its
# window test: the cases on the driver (tests/window_test.cpp) and those only Qt's own calls can
# see (tests/window_qt_test.cpp), where there are such.
function(add_backend_program name)
  # The window carries the program's icon, the same picture the menu entry shows
  # (packaging/make_icons.cpp draws them all at build time); shell/qt/window.cpp loads it from
  # the resource path given here.
  set(icon ${CMAKE_BINARY_DIR}/packaging/icons/64x64/${name}.png)
  set_source_files_properties(${icon} PROPERTIES GENERATED TRUE QT_RESOURCE_ALIAS icon.png)
  qt_add_resources(${name}_window ${name}_icon PREFIX /program FILES ${icon})
  add_dependencies(${name}_window icons)
  qt_add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_window)
  precompile_headers(${name})
  set(qt_cases "")
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/window_qt_test.cpp)
    set(qt_cases tests/window_qt_test.cpp)
  endif()
  add_unit_test(${name}_window_test MAIN window SOURCES tests/window_test.cpp ${qt_cases} LIBS ${name}_window testsupport)
endfunction()

# finish_backend_programs(): the Linux packages (packaging/: the icons, the menu entries, the
# manual pages, the Debian package), the start-up benchmark (startup/), the end-to-end tests
# (e2e/), and the check that the layers below the windows load no toolkit, so that their tests run
# where none is installed.
function(finish_backend_programs)
  add_subdirectory(${PROJECT_SOURCE_DIR}/packaging ${CMAKE_BINARY_DIR}/packaging)
  if(NOT BUILD_TESTS)
    return()
  endif()
  add_subdirectory(${PROJECT_SOURCE_DIR}/startup ${CMAKE_BINARY_DIR}/startup)
  if(BUILD_E2E)
    add_subdirectory(${PROJECT_SOURCE_DIR}/e2e ${CMAKE_BINARY_DIR}/e2e)
  endif()
  set(toolkit_free rtl_test canvas_test controls_test shell_rules_test)
  foreach(app ${PROGRAMS})
    list(APPEND toolkit_free ${app}_core_test)
  endforeach()
  list(TRANSFORM toolkit_free REPLACE "^(.+)$" "$<TARGET_FILE:\\1>")
  add_test(NAME ToolkitFreeLayers COMMAND ${CMAKE_COMMAND} "-DFILES=${toolkit_free}" -P
    ${PROJECT_SOURCE_DIR}/cmake/no_toolkit_check.cmake)
  # Every compile has its layer's flags and precompiled headers (cmake/build_speed.cmake), but
  # Qt's generated resources (data), sortrace's benchmark anchors (their own alignments, no
  # precompiled headers) and weston's module (built plain).
  set(except "/\\.rcc/|/sortrace/bench_anchors\\.cpp$|/e2e/weston/")
  add_test(NAME BuildFlagsByLayer COMMAND ${CMAKE_COMMAND} -DCOMMANDS=${CMAKE_BINARY_DIR}/compile_commands.json
    -DSANITIZE=${SANITIZE} -DFULL_TEST_DEBUG_INFO=${FULL_TEST_DEBUG_INFO} -DPCH=${PRECOMPILE_HEADERS} "-DEXCEPT=${except}" -P
    ${PROJECT_SOURCE_DIR}/cmake/layer_flags_check.cmake)
endfunction()
