# SPDX-License-Identifier: GPL-3.0-or-later
# The package's program is built with Debian's hardening flags: hardening-check
# says yes to each of the protections that they give it.
include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)

set(program ${WORK_DIR}/root/usr/bin/morvanel)
# Its exit status also counts fortified calls, which the compiler uses only
# where it knows a buffer's size, so the lines are read one by one.
execute_process(COMMAND ${HARDENING_CHECK} ${program} OUTPUT_VARIABLE output ERROR_VARIABLE output)
foreach(protection "Position Independent Executable" "Stack protected" "Read-only relocations"
        "Immediate binding")
    if(NOT output MATCHES "\n ${protection}: yes\n")
        message(FATAL_ERROR "hardening-check does not find \"${protection}\":\n${output}")
    endif()
endforeach()
