# SPDX-License-Identifier: GPL-3.0-or-later
# The date that a build stamps, as cmake/source_date.cmake chooses it, for
# sources in a git checkout, inside another checkout, or in an archive, with and
# without SOURCE_DATE_EPOCH. One row a case: its name, SOURCE_DATE_EPOCH ("unset",
# "empty" or its value), the folder, and the date with where it came from, or the error.
file(REMOVE_RECURSE ${WORK_DIR})

# write_changelog(<folder> <date line>...): a changelog whose entries, newest
# first, end on these dates.
function(write_changelog folder)
    set(text)
    foreach(date IN LISTS ARGN)
        string(APPEND text "morvanel (1.0) unstable; urgency=medium\n\n  * Changes.\n\n"
            " -- l'équipe Morvanel <morvanel@mail.example>  ${date}\n\n")
    endforeach()
    file(WRITE ${folder}/dist/changelog "${text}")
endfunction()

function(git)
    execute_process(COMMAND ${GIT} -c user.name=Morvanel -c user.email=morvanel@mail.example
            -c commit.gpgsign=false -c init.defaultBranch=main ${ARGN}
        WORKING_DIRECTORY ${WORK_DIR}/checkout RESULT_VARIABLE result OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "git ${ARGN} failed:\n${output}")
    endif()
endfunction()

# An archive of the sources: no history, dated by the newest of its entries, in
# a leap day and a time zone west of Greenwich.
write_changelog(${WORK_DIR}/archive "Thu, 29 Feb 2024 23:59:59 -0530" "Mon, 01 Jan 2024 08:00:00 +0100")
write_changelog(${WORK_DIR}/undated "Thu, 29 Feb 2024")
# A checkout whose last commit was written (1600000000) after it was authored,
# with a folder of other sources inside it.
write_changelog(${WORK_DIR}/checkout "Sat, 01 Jan 2000 00:00:00 +0000")
write_changelog(${WORK_DIR}/checkout/inner "Tue, 22 Dec 2026 12:00:00 +0100")
git(init -q)
git(add dist/changelog inner/dist/changelog)
set(ENV{GIT_AUTHOR_DATE} "@1500000000 +0000")
set(ENV{GIT_COMMITTER_DATE} "@1600000000 +0200")
git(commit -q -m Sources)

set(cases
    "checkout: its last commit" unset checkout "1600000000 last commit"
    "checkout under SOURCE_DATE_EPOCH" 1234567890 checkout "1234567890 SOURCE_DATE_EPOCH"
    "checkout, SOURCE_DATE_EPOCH empty as unset" empty checkout "1600000000 last commit"
    "inside a checkout: its own changelog" unset checkout/inner "1797937200 dist/changelog"
    "archive: its newest changelog entry" unset archive "1709270999 dist/changelog"
    "archive under SOURCE_DATE_EPOCH" 0 archive "0 SOURCE_DATE_EPOCH"
    "SOURCE_DATE_EPOCH not a number" 2024-02-29 archive "error: not a number of seconds"
    "changelog entry without a time" unset undated "error: no date in the latest entry")
set(failures)
while(cases)
    list(POP_FRONT cases name epoch folder expected)
    if(epoch STREQUAL "unset")
        set(environment --unset=SOURCE_DATE_EPOCH)
    elseif(epoch STREQUAL "empty")
        set(environment SOURCE_DATE_EPOCH=)
    else()
        set(environment SOURCE_DATE_EPOCH=${epoch})
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env ${environment}
                ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK_DIR}/${folder} -P ${SOURCE_DIR}/cmake/source_date.cmake
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    # CMake wraps the lines of its errors.
    string(REGEX REPLACE "[ \n]+" " " output "${output}")
    string(STRIP "${output}" output)
    if(expected MATCHES "^error: (.*)")
        set(error "${CMAKE_MATCH_1}")
        string(FIND "${output}" "${error}" found)
        if(result EQUAL 0 OR found EQUAL -1)
            string(APPEND failures "${name}: an error saying \"${error}\" was expected, not:\n${output}\n")
        endif()
    elseif(NOT result EQUAL 0 OR NOT output STREQUAL expected)
        string(APPEND failures "${name}: \"${expected}\" was expected, not:\n${output}\n")
    endif()
endwhile()
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
