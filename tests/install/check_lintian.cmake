# SPDX-License-Identifier: GPL-3.0-or-later
# Runs lintian, every tag shown, on the package that the deb_package test
# built; an error or a warning fails. What stays is printed for the log.
include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)

built_package(package ${WORK_DIR})
execute_process(COMMAND ${LINTIAN} --pedantic -I -E --fail-on error,warning ${package}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message(STATUS "lintian (${result}):\n${output}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lintian finds errors or warnings in ${package}:\n${output}${errors}")
endif()
