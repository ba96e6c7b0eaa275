# SPDX-License-Identifier: GPL-3.0-or-later
# Each manual page of PAGES, compressed as installed: groff reads it without a
# single warning, and man renders it without a word on the standard error and
# with each of WORDS in its text (the options, the build settings, the address).
foreach(page IN LISTS PAGES)
    execute_process(COMMAND ${GZIP} -dc ${page} COMMAND ${GROFF} -man -ww -z
        RESULTS_VARIABLE results OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT results STREQUAL "0;0" OR NOT output STREQUAL "")
        message(FATAL_ERROR "groff -man -ww -z on ${page} (${results}):\n${output}")
    endif()

    execute_process(COMMAND ${MAN} --warnings -E UTF-8 -l ${page}
        RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE errors)
    if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
        message(FATAL_ERROR "man -l ${page} (${result}):\n${errors}")
    endif()
    foreach(word IN LISTS WORDS)
        string(FIND "${text}" "${word}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${page} does not show ${word}:\n${text}")
        endif()
    endforeach()
endforeach()
