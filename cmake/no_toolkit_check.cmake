# cmake -DFILES="a;b" -P no_toolkit_check.cmake: fails where one of the programs named loads a
# window toolkit's library, as the dynamic loader resolves them.
foreach(file ${FILES})
  execute_process(COMMAND ldd ${file} OUTPUT_VARIABLE libraries RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ldd cannot read ${file}")
  endif()
  if(libraries MATCHES "libQt6")
    message(FATAL_ERROR "${file} loads Qt:\n${libraries}")
  endif()
endforeach()
message(STATUS "none of ${FILES} loads a window toolkit")
