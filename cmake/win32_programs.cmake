# add_win32_program(name): the program as a Windows program, from its folder's main.cpp: one
# statically linked .exe with no DLL beside it, its window on the Win32 backend.
function(add_win32_program name)
  # The grid's window on Win32 is platform/win32/grid.cpp; until it is written, the program that
  # shows a grid is not built for Windows.
  if(name STREQUAL "sortrace" AND NOT EXISTS ${PROJECT_SOURCE_DIR}/platform/win32/grid.cpp)
    message(STATUS "sortrace is not built for Windows until its grid has a window there")
    return()
  endif()
  add_executable(${name} WIN32 main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_window)
endfunction()
