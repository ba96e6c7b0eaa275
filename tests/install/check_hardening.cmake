# SPDX-License-Identifier: GPL-3.0-or-later
# The package's programs are built with Debian's hardening flags: hardening-check
# says yes to each of the protections that they give it.
include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)

# Its exit status also counts fortified calls, which the compiler uses only
# where it knows a buffer's size, so the lines are read one by one.
foreach(program morvanel morvanel-calcul)
    execute_process(COMMAND ${HARDENING_CHECK} ${WORK_DIR}/root/usr/bin/${program}
        OUTPUT_VARIABLE output ERROR_VARIABLE output)
    foreach(protection "Position Independent Executable" "Stack protected" "Read-only relocations"
            "Immediate binding")
        if(NOT output MATCHES "\n ${protection}: yes\n")
            message(FATAL_ERROR "hardening-check does not find \"${protection}\" in ${program}:\n${output}")
        endif()
    endforeach()
endforeach()
