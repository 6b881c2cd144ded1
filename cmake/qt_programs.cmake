# The programs on the Qt backend (platform/qt/, shell/qt/). Each backend's file under cmake/ (this
# one, win32_programs.cmake, web_programs.cmake) defines the same three things, which the top
# CMakeLists.txt calls and nothing else of a backend: add_backend_program(name), the program and
# its window tests; backend_test_main(kind out), the main a test of that kind links on this
# backend ("" where it has none, and the test is not built); finish_backend_programs(), once
# every program is registered.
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

function(finish_backend_programs)
endfunction()
