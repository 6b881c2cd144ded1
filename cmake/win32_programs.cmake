# The build on the Win32 backend (platform/win32/, shell/win32/, testsupport/win32/), whose programs
# are each one statically linked .exe with no DLL beside it, its icon, manifest and version information in its resources
# (cmake/win32_resources.cmake). What this file defines: cmake/qt_programs.cmake says.
enable_language(RC)
include(${CMAKE_CURRENT_LIST_DIR}/win32_resources.cmake)

set(WIN32_ICON_DIR ${CMAKE_BINARY_DIR}/icons)

# add_backend_platform(): the platform on Win32 (platform/backend.h says what it does), from
# platform/, and its tests:
#   win32_bridge  the child window behind each control and the one pair of UTF-8/UTF-16
#                 conversions (bridge.h); no symbol of the other layers;
#   canvas_text   the surface's text as a glyph mask, drawn by GDI;
#   controls      the controls' face (platform/controls.h) and their child windows (controls.cpp,
#                 and grid.cpp, the grid's window).
function(add_backend_platform)
  add_library(win32_bridge STATIC win32/bridge.cpp win32/bridge.h)
  add_unit_test(win32_bridge_test MAIN plain SOURCES win32/tests/bridge_test.cpp LIBS win32_bridge)
  target_sources(canvas_text PRIVATE win32/canvas_text.cpp)
  target_link_libraries(canvas_text INTERFACE win32_bridge gdi32)
  target_sources(controls PRIVATE win32/controls.cpp win32/grid.cpp)
  target_link_libraries(controls PUBLIC win32_bridge comctl32 gdi32 user32 ole32 oleacc uuid)
  add_unit_test(win32_grid_test MAIN plain SOURCES win32/tests/grid_test.cpp LIBS controls oleacc ole32 oleaut32 uuid)
  add_unit_test(canvas_text_test MAIN plain SOURCES tests/canvas_text_test.cpp LIBS canvas_text)
endfunction()

# add_backend_shell(): the shell on Win32, from shell/: the top-level window, the message loop and
# the report box, and the tests only the system's own calls can see.
function(add_backend_shell)
  target_sources(shell PRIVATE win32/application.cpp win32/report_box.cpp win32/report_box.h win32/window.cpp
    win32/window.h)
  target_link_libraries(shell PUBLIC win32_bridge PRIVATE comctl32 ole32 oleacc uuid gdi32 user32)
  add_unit_test(win32_window_test MAIN plain SOURCES win32/tests/window_test.cpp LIBS shell testsupport)
endfunction()

# add_backend_test_support(): the window tests' driver on Win32, from testsupport/, by which the
# cases written once for every backend run on the system's own windows.
function(add_backend_test_support)
  target_sources(testsupport PRIVATE win32/driver.cpp win32/input.h)
  target_link_libraries(testsupport PUBLIC shell suite_gtest PRIVATE oleacc ole32 oleaut32 uuid gdi32 user32)
endfunction()

# The window tests whose cases are on the driver (testsupport/driver.h) need no main of their own;
# the others drive Qt, and are not built here.
function(backend_test_main kind out)
  if(kind STREQUAL "driven")
    set(${out} suite_gtest_main PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# add_backend_program(name): the program as a Windows program, from its folder's main.cpp, with
# its icon (drawn by add_win32_icons) as its resource 1, which its window class and its shortcuts
# show, and its window test on the Win32 driver.
function(add_backend_program name)
  add_executable(${name} WIN32 main.cpp)
  get_property(menu_name GLOBAL PROPERTY SUITE_MENU_NAME_${name})
  add_win32_resources(${name} DESCRIPTION "${menu_name}" ICON ${WIN32_ICON_DIR}/${name}.ico)
  target_link_libraries(${name} PRIVATE ${name}_window)
  add_dependencies(${name} win32_icons)
  add_unit_test(${name}_window_test MAIN driven SOURCES tests/window_test.cpp LIBS ${name}_window testsupport)
endfunction()

# add_win32_icons(): every registered program's icon (its icon.cpp) drawn by the Windows canvas
# into WIN32_ICON_DIR/<name>.ico; from Linux the drawing program runs under Wine, in the build
# folder's prefix (scripts/wine-env.sh).
function(add_win32_icons)
  add_icon_tool()
  set(icons ${PROGRAMS})
  list(TRANSFORM icons PREPEND ${WIN32_ICON_DIR}/)
  list(TRANSFORM icons APPEND .ico)
  set(run "")
  if(CMAKE_CROSSCOMPILING)
    set(run bash ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh ${CMAKE_BINARY_DIR})
  endif()
  # The folder is named relative to the build folder, which Windows and Wine read alike.
  file(RELATIVE_PATH dir ${CMAKE_BINARY_DIR} ${WIN32_ICON_DIR})
  add_custom_command(OUTPUT ${icons}
    COMMAND ${run} $<TARGET_FILE:make_icons> ico ${dir}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DEPENDS make_icons
    COMMENT "Drawing the program icons")
  add_custom_target(win32_icons DEPENDS ${icons})
endfunction()

# The window tests start one real program as the system starts programs: gcdlcm, where it is built.
function(add_win32_program_to_window_tests)
  set(tests ${PROGRAMS})
  list(TRANSFORM tests APPEND _window_test)
  add_win32_test_manifest(win32_window_test win32_grid_test shell_window_test common_window_test ${tests})
  if(TARGET gcdlcm AND TARGET win32_window_test)
    add_dependencies(win32_window_test gcdlcm)
    get_property(menu_name GLOBAL PROPERTY SUITE_MENU_NAME_gcdlcm)
    target_compile_definitions(win32_window_test PRIVATE GCDLCM_PATH="$<TARGET_FILE:gcdlcm>"
      GCDLCM_MENU_NAME="${menu_name}" SUITE_VERSION="${PROJECT_VERSION}")
    target_link_libraries(win32_window_test PRIVATE version psapi canvas)
    # The icons as drawn, to compare with what Windows loads from each program at each size.
    target_sources(win32_window_test PRIVATE ${ICON_SOURCES})
    add_dependencies(win32_window_test ${PROGRAMS})
    target_compile_definitions(win32_window_test PRIVATE PROGRAMS_FOLDER="${CMAKE_BINARY_DIR}")
    target_include_directories(win32_window_test PRIVATE ${CMAKE_BINARY_DIR}/generated)
  endif()
endfunction()

# add_win32_bare_window(): the start-up benchmark's anchor, which runs under Wine beside the
# programs (`make bench`): a bare Win32 window (startup/bare_window_win32.cpp), stripped as the
# programs it is timed beside are shipped, with their manifest, so that it is themed and scaled
# as they are.
function(add_win32_bare_window)
  add_executable(bare_window WIN32 ${PROJECT_SOURCE_DIR}/startup/bare_window_win32.cpp)
  target_link_libraries(bare_window PRIVATE shell32)
  add_win32_resources(bare_window DESCRIPTION "Bare window")
  target_link_options(bare_window PRIVATE -s)
  set_target_properties(bare_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/startup)
endfunction()

# finish_backend_programs(): the icons, the window tests' manifest and the program they start, the
# Windows packages (packaging/windows/), the start-up benchmark's anchor, and the programs'
# manifest for the press benchmark's window, so that it is made as theirs are.
function(finish_backend_programs)
  add_win32_icons()
  add_win32_program_to_window_tests()
  add_subdirectory(${PROJECT_SOURCE_DIR}/packaging/windows ${CMAKE_BINARY_DIR}/packaging/windows)
  add_win32_bare_window()
  if(TARGET bench_press)
    add_win32_resources(bench_press DESCRIPTION "Press benchmark")
  endif()
endfunction()
