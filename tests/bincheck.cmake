# Tests write only inside their own temporary folders, never beside the program. CTest runs
# this before the first test with MODE=stamp, which notes the time in STAMP, and after the
# last one with MODE=check, which fails when a file in BIN was made or changed since.
if(MODE STREQUAL "stamp")
  file(TOUCH ${STAMP})
  return()
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false ${BIN}/*)
set(touched)
foreach(f IN LISTS files)
  if("${f}" IS_NEWER_THAN "${STAMP}")
    list(APPEND touched ${f})
  endif()
endforeach()
if(touched)
  list(JOIN touched "\n  " text)
  message(FATAL_ERROR "A test wrote into ${BIN}:\n  ${text}")
endif()
