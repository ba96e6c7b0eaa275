# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the window's program PROGRAM with no display at all (no X11 or Wayland
# display, no Qt platform named) while Qt reports every plugin that it loads:
# --help and --version print and succeed and a wrong argument is refused, all
# without a word from Qt, and in the words of the command line's program
# CALCUL; the window itself says in French that it needs a display, and ends
# with the status 1, not with Qt's abort. Qt's own options still reach Qt: with -platform offscreen the window
# starts and runs until it is stopped; one that ended at once, having refused
# the options, would end within the half second given.
set(PROGRAM_morvanel ${PROGRAM})
set(PROGRAM_morvanel-calcul ${CALCUL})
foreach(variable DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM)
    unset(ENV{${variable}})
endforeach()
set(ENV{QT_DEBUG_PLUGINS} 1)
string(REPLACE "." "\\." version "${VERSION}")

# Runs the program with ARGN; the outputs must match the regular expressions.
function(expect status stdout stderr)
    execute_process(COMMAND ${PROGRAM} ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT result STREQUAL status OR NOT out MATCHES "${stdout}" OR NOT err MATCHES "${stderr}")
        list(JOIN ARGN " " arguments)
        message(FATAL_ERROR "morvanel ${arguments}: exit status ${result}, not ${status}\n"
                            "standard output:\n${out}\nstandard error:\n${err}")
    endif()
endfunction()

expect(0 "^morvanel \\(Morvanel\\) ${version}\nCopyright \\(C\\) [0-9]+ .*\nLicence GPLv3\\+" "^$" --version)
expect(0 "^morvanel ${version} : .*\nUtilisation : morvanel .*--help.*--version" "^$" --help)
expect(2 "^$" "^morvanel : option inconnue « --frobnicate »\\.\n" --frobnicate)
expect(2 "^$" "^morvanel : argument inattendu « facture\\.txt »" facture.txt)
expect(1 "^$" "^morvanel : la fenêtre a besoin d'un écran, et aucun n'a pu être ouvert\\.\n[^\n]+\n[^\n]+\n$")
expect(1 "^$" "^morvanel : la fenêtre a besoin d'un écran" -platform xcb -style fusion)

# Both programs of the package refuse an unknown argument in the same words.
foreach(argument --frobnicate -x)
    foreach(program morvanel morvanel-calcul)
        execute_process(COMMAND ${PROGRAM_${program}} ${argument} RESULT_VARIABLE status_${program}
            ERROR_VARIABLE refusal_${program})
        string(REPLACE "${program}" "PROGRAM" refusal_${program} "${refusal_${program}}")
    endforeach()
    if(NOT status_morvanel EQUAL 2 OR NOT status_morvanel-calcul EQUAL 2
       OR NOT refusal_morvanel STREQUAL refusal_morvanel-calcul)
        message(FATAL_ERROR "${argument} refused in other words:\n${refusal_morvanel}${refusal_morvanel-calcul}")
    endif()
endforeach()

# Both print their version in the same words, as GNU programs do, and their
# help under « Utilisation : » in lines of at most 79 columns.
string(ASCII 128 first_continuation)
string(ASCII 191 last_continuation)
foreach(program morvanel morvanel-calcul)
    execute_process(COMMAND ${PROGRAM_${program}} --version OUTPUT_VARIABLE version_${program})
    string(REPLACE "${program} (" "PROGRAM (" version_${program} "${version_${program}}")
    execute_process(COMMAND ${PROGRAM_${program}} --help OUTPUT_VARIABLE help)
    if(NOT help MATCHES "(^|\n)Utilisation : ${program} ")
        message(FATAL_ERROR "${program} --help has no « Utilisation : ${program} »:\n${help}")
    endif()
    string(REPLACE ";" "," help "${help}")
    string(REPLACE "\n" ";" lines "${help}")
    foreach(line IN LISTS lines)
        # Columns are characters: the UTF-8 bytes that start one.
        string(REGEX REPLACE "[${first_continuation}-${last_continuation}]" "" characters "${line}")
        string(LENGTH "${characters}" columns)
        if(columns GREATER 79)
            message(FATAL_ERROR "${program} --help has a line of ${columns} columns:\n${line}")
        endif()
    endforeach()
endforeach()
if(NOT version_morvanel STREQUAL version_morvanel-calcul)
    message(FATAL_ERROR "the versions differ:\n${version_morvanel}${version_morvanel-calcul}")
endif()

execute_process(COMMAND ${PROGRAM} -platform offscreen -style fusion -reverse
    TIMEOUT 0.5 RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result MATCHES "timeout")
    message(FATAL_ERROR "morvanel -platform offscreen -style fusion -reverse ended (${result}):\n${out}${err}")
endif()
