# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a manual page: groff finds nothing to warn about, man renders it
# without a word on the standard error, it names the program's version, and
# it tells of every command and option of the program.
execute_process(COMMAND ${GROFF} -man -ww -z ${PAGE}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "groff -man -ww -z ${PAGE} (${result}):\n${output}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 LC_ALL=C.UTF-8 ${MAN} -l ${PAGE}
    RESULT_VARIABLE result OUTPUT_VARIABLE rendered ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "man -l ${PAGE} (${result}):\n${errors}")
endif()

file(STRINGS ${PAGE} title REGEX "^\\.TH ")
if(NOT title MATCHES "^\\.TH MORVANEL-CALCUL 1 .*\"Morvanel ${VERSION}\"")
    message(FATAL_ERROR "${PAGE} has the title line «${title}», not that of version ${VERSION}")
endif()

foreach(word taux tableau lot --capital --mensualite --duree --unite --frais --assurance --csv --help --version
        LC_ALL LC_NUMERIC LANG)
    string(FIND "${rendered}" "${word}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${PAGE} never tells of ${word}")
    endif()
endforeach()
