# The programs on the browser backend: each a page of its own (<name>.html, from
# shell/web/program.html.in) with its program as <name>.js and <name>.wasm, beside index.html and
# page.css, all in WEB_PAGES_DIR: the folder a static web host serves as it is.
set(WEB_PAGES_DIR ${CMAKE_BINARY_DIR}/pages)

# add_web_program(name): the program from its folder's main.cpp, and its page.
function(add_web_program name)
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_window)
  # main returns to the browser and the program lives on in the page (shell/web/application.cpp);
  # the page's scripts call it through what it exports; it runs only in a browser.
  target_link_options(${name} PRIVATE -sENVIRONMENT=web -sEXIT_RUNTIME=0
    "-sEXPORTED_FUNCTIONS=_main,_malloc,_free")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WEB_PAGES_DIR})
  get_property(MENU_NAME GLOBAL PROPERTY SUITE_MENU_NAME_${name})
  set(PROGRAM ${name})
  configure_file(${PROJECT_SOURCE_DIR}/shell/web/program.html.in ${WEB_PAGES_DIR}/${name}.html @ONLY)
endfunction()

# add_web_index(): index.html, a link to each registered program's page, and the pages' style.
function(add_web_index)
  set(ENTRIES "")
  foreach(app ${PROGRAMS})
    get_property(menu GLOBAL PROPERTY SUITE_MENU_NAME_${app})
    get_property(comment GLOBAL PROPERTY SUITE_MENU_COMMENT_${app})
    string(APPEND ENTRIES "<li><a href=\"${app}.html\"><span lang=\"cs\">${menu}</span></a> (${app}): ${comment}</li>\n")
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/shell/web/index.html.in ${WEB_PAGES_DIR}/index.html @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/shell/web/page.css ${WEB_PAGES_DIR}/page.css COPYONLY)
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
    DEPENDS ${PROGRAMS}
    COMMENT "The pages as ${name}/ and ${name}.zip")
endfunction()
