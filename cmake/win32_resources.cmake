# The resources every Windows program of the suite carries (packaging/windows/program.rc.in): its
# manifest (program.manifest.in: the themed controls of Common Controls 6, system DPI awareness,
# Windows 10 and 11 as the systems it knows, no elevation), its version information (the product,
# the version, the program's menu name as its description, the copyright and licence) and, where
# given, its icon as resource 1. The programs are marked for Windows 6.0 and later (the PE header's
# subsystem version), which the manifest's settings need.
set(WIN32_RESOURCE_TEMPLATES ${PROJECT_SOURCE_DIR}/packaging/windows)

# win32_resource_script(name description icon out): writes <name>.manifest and <name>.rc into the
# current build folder and sets out to the script.
function(win32_resource_script name description icon out)
  set(RESOURCE_NAME ${name})
  set(RESOURCE_DESCRIPTION ${description})
  set(RESOURCE_VERSION ${PROJECT_VERSION})
  string(REPLACE "." "," RESOURCE_VERSION_COMMAS ${PROJECT_VERSION})
  set(RESOURCE_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${name}.manifest)
  set(RESOURCE_ICON_LINE "")
  if(icon)
    set(RESOURCE_ICON_LINE "1 ICON \"${icon}\"")
  endif()
  configure_file(${WIN32_RESOURCE_TEMPLATES}/program.manifest.in ${RESOURCE_MANIFEST} @ONLY)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
  configure_file(${WIN32_RESOURCE_TEMPLATES}/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${RESOURCE_MANIFEST};${icon}")
  set(${out} ${rc} PARENT_SCOPE)
endfunction()

# add_win32_resources(target DESCRIPTION text [ICON file]): the resources above, linked into target.
function(add_win32_resources target)
  cmake_parse_arguments(R "" "DESCRIPTION;ICON" "" ${ARGN})
  win32_resource_script(${target} "${R_DESCRIPTION}" "${R_ICON}" rc)
  target_sources(${target} PRIVATE ${rc})
  target_link_options(${target} PRIVATE -Wl,--major-subsystem-version,6,--minor-subsystem-version,0
    -Wl,--major-os-version,6,--minor-os-version,0)
endfunction()

# The window tests run with the same manifest as the programs, so that what they check (tab order,
# focus, selection, the report box, the grid) is checked on the themed controls the programs show.
# An object library, since resources in a static library would be left out at linking.
function(add_win32_test_manifest)
  win32_resource_script(window_tests "The suite's window tests" "" rc)
  add_library(win32_test_manifest OBJECT ${rc})
  foreach(test ${ARGN})
    if(TARGET ${test})
      target_link_libraries(${test} PRIVATE win32_test_manifest)
    endif()
  endforeach()
endfunction()
