# add_win32_program(name): the program as a Windows program, from its folder's main.cpp: one
# statically linked .exe with no DLL beside it, its window on the Win32 backend.
function(add_win32_program name)
  add_executable(${name} WIN32 main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_window)
endfunction()
