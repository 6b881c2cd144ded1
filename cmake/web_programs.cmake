# The build on the browser backend (platform/web/, shell/web/, testsupport/web/; what this file
# defines: cmake/qt_programs.cmake says), whose programs are each a page of its own (<name>.html, from
# shell/web/program.html.in) with its program as <name>.js and <name>.wasm, beside index.html and
# page.css, all in WEB_PAGES_DIR: the folder a static web host serves as it is.
set(WEB_PAGES_DIR ${CMAKE_BINARY_DIR}/pages)

# add_backend_platform(): the platform in the browser (platform/backend.h says what it does), from
# platform/:
#   canvas_text  the surface's text as a glyph mask, from the glyphs the Linux build drew
#                (glyphs.h), else from the browser's font engine;
#   controls     the controls' face (platform/controls.h) and their elements of the page
#                (controls.js, which every program linking them carries).
function(add_backend_platform)
  target_sources(canvas_text PRIVATE web/canvas_text.cpp web/glyphs.cpp web/glyphs.h web/glyph_table.inc)
  target_sources(controls PRIVATE web/controls.cpp web/dom.cpp web/dom.h web/elements.h)
  target_link_options(controls INTERFACE "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/controls.js")
  set_property(TARGET controls APPEND PROPERTY INTERFACE_LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/controls.js)
endfunction()

# add_backend_shell(): the shell in the browser (shell/backend.h says what it does), from shell/:
# the window as a part of the page (window.cpp), the page's loop and the report box as a modal
# dialog (application.cpp, report_box.cpp), with window.js, which every program carries after
# platform/web/controls.js.
function(add_backend_shell)
  target_sources(shell PRIVATE web/application.cpp web/report_box.cpp web/report_box.h web/window.cpp web/window.h)
  target_link_options(shell INTERFACE "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/window.js")
  set_property(TARGET shell APPEND PROPERTY INTERFACE_LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/window.js)
endfunction()

# add_backend_test_support(): the browser's driver, from testsupport/, and the main of the window
# tests there: GoogleTest's, which the page that runs a test (e2e/web/window_tests.js) calls once
# the module is up; with assertions, the module keeps its imports and exports by their names,
# which that page finds them by.
function(add_backend_test_support)
  target_sources(testsupport PRIVATE web/driver.cpp)
  target_link_libraries(testsupport PUBLIC shell suite_gtest)
  add_library(testsupport_web_main INTERFACE)
  target_link_libraries(testsupport_web_main INTERFACE suite_gtest_main)
  target_link_options(testsupport_web_main INTERFACE -sENVIRONMENT=web -sASSERTIONS=1
    "-sEXPORTED_FUNCTIONS=_main,_malloc,_free")
endfunction()

# The window tests whose cases are on the driver (testsupport/driver.h) run in the browser, each in
# a page of its own, through the browser's driver (testsupport/web/driver.cpp); the others drive
# Qt, and are not built here.
function(backend_test_main kind out)
  if(kind STREQUAL "driven")
    set(${out} testsupport_web_main PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# A window test runs in headless Chromium, and as firefox.<name> in headless Firefox ESR:
# e2e/web/window_tests.js opens it in a page, drives it and ends with GoogleTest's status.
function(add_backend_test name)
  add_test(NAME ${name} COMMAND node ${PROJECT_SOURCE_DIR}/e2e/web/window_tests.js $<TARGET_FILE:${name}>
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/e2e/web)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "PAGES=${WEB_PAGES_DIR}" TIMEOUT 300)
  add_test(NAME firefox.${name} COMMAND node ${PROJECT_SOURCE_DIR}/e2e/web/window_tests.js $<TARGET_FILE:${name}>
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/e2e/web)
  set_tests_properties(firefox.${name} PROPERTIES ENVIRONMENT "PAGES=${WEB_PAGES_DIR};TEST_BROWSER=firefox" TIMEOUT 300)
endfunction()

# add_backend_program(name): the program from its folder's main.cpp, and its page.
function(add_backend_program name)
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_window)
  # main returns to the browser and the program lives on in the page (shell/web/application.cpp);
  # the page's scripts call it through what it exports; it runs only in a browser. What a program
  # in a page does not use is left out of its script and module, which the page then reads and
  # compiles sooner: the files (only the console's output is written), errno, the decoder of
  # texts for browsers without TextDecoder, and the larger allocator (emmalloc is 7 KiB smaller,
  # and the programs allocate little).
  target_link_options(${name} PRIVATE -sENVIRONMENT=web -sEXIT_RUNTIME=0
    "-sEXPORTED_FUNCTIONS=_main,_malloc,_free" -sFILESYSTEM=0 -sSUPPORT_ERRNO=0 -sTEXTDECODER=2
    -sMALLOC=emmalloc)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WEB_PAGES_DIR})
  get_property(MENU_NAME GLOBAL PROPERTY SUITE_MENU_NAME_${name})
  get_property(WINDOW_LANGUAGE GLOBAL PROPERTY SUITE_WINDOW_LANGUAGE_${name})
  set(PROGRAM ${name})
  configure_file(${PROJECT_SOURCE_DIR}/shell/web/program.html.in ${WEB_PAGES_DIR}/${name}.html @ONLY)
  add_unit_test(${name}_window_test MAIN driven SOURCES tests/window_test.cpp LIBS ${name}_window testsupport)
endfunction()

# add_web_index(): index.html, a link to each registered program's page, and the pages' style.
function(add_web_index)
  set(ENTRIES "")
  foreach(app ${PROGRAMS})
    get_property(menu GLOBAL PROPERTY SUITE_MENU_NAME_${app})
    get_property(comment GLOBAL PROPERTY SUITE_MENU_COMMENT_${app})
    string(APPEND ENTRIES "<li><a href=\"${app}.html\">${menu}</a> (${app}): ${comment}</li>\n")
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/shell/web/index.html.in ${WEB_PAGES_DIR}/index.html @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/shell/web/page.css ${WEB_PAGES_DIR}/page.css COPYONLY)
  # The controls' font comes with the pages, so their texts measure alike on every system, Linux or
  # not: Debian's DejaVu Sans cut down to ASCII, Latin-1 and Latin Extended-A (the Czech texts), the
  # ellipsis of a shortened quote and the narrow space of a clock reading,
  # with its hinting and all its names (Debian's python3, which has the fonttools package). Its
  # licence, which every copy must carry, goes beside it.
  find_program(FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  add_custom_command(OUTPUT ${WEB_PAGES_DIR}/DejaVuSans.woff2
    COMMAND ${FONT_PYTHON} -m fontTools.subset ${font} --flavor=woff2
      --unicodes=U+0020-007E,U+00A0-017F,U+2026,U+202F --layout-features=* --name-IDs=* --no-ignore-missing-unicodes
      --output-file=${WEB_PAGES_DIR}/DejaVuSans.woff2
    DEPENDS ${font}
    COMMENT "The pages' font")
  configure_file(/usr/share/doc/fonts-dejavu-core/copyright ${WEB_PAGES_DIR}/DejaVuSans-copyright.txt COPYONLY)
  add_custom_target(web_font ALL DEPENDS ${WEB_PAGES_DIR}/DejaVuSans.woff2)
endfunction()

# web_package: what a teacher puts on a school's web space, the pages' folder as
# recursion-suite-<version>-web/ and the same as a zip.
function(add_web_package)
  set(name recursion-suite-${PROJECT_VERSION}-web)
  add_custom_target(web_package
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${name} ${name}.zip
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${WEB_PAGES_DIR} ${name}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${name}.zip --format=zip ${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DEPENDS ${PROGRAMS} web_font
    COMMENT "The pages as ${name}/ and ${name}.zip")
endfunction()

function(finish_backend_programs)
  add_web_index()
  add_web_package()
  add_subdirectory(${PROJECT_SOURCE_DIR}/e2e/web ${CMAKE_BINARY_DIR}/e2e/web)
endfunction()
