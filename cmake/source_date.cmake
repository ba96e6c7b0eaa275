# SPDX-License-Identifier: GPL-3.0-or-later
# The one date that the build stamps on what it makes, so that the same sources
# always build the same package, byte for byte: SOURCE_DATE_EPOCH when the
# environment sets it (as distributions' builders do), else the time of the last
# commit when the sources are a git checkout of their own, else the date of the
# latest entry of dist/changelog (an archive of the sources). The resource
# compiler gives it to the pictures it embeds, in place of their file times, and
# CPack to every file of the package.
#
# Run as a script, it prints the date that a build of SOURCE_DIR would take:
#   cmake -DSOURCE_DIR=<folder> -P cmake/source_date.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cmake_policy(VERSION 3.25)
endif()

# morvanel_changelog_date(<variable> <changelog>): the time, in seconds since
# 1970 UTC, of the newest entry of a Debian changelog (entries come newest first,
# each ending with " -- name <address>  Tue, 22 Dec 2026 12:00:00 +0100").
function(morvanel_changelog_date output_var changelog)
    file(STRINGS "${changelog}" trailers REGEX "^ -- " ENCODING UTF-8)
    list(GET trailers 0 trailer)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    if(NOT trailer MATCHES
       ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$"
       OR NOT CMAKE_MATCH_2 IN_LIST months)
        message(FATAL_ERROR "${changelog}: no date in the latest entry's line \"${trailer}\"")
    endif()
    set(day ${CMAKE_MATCH_1})
    list(FIND months ${CMAKE_MATCH_2} month)
    math(EXPR month "${month} + 1")
    set(year ${CMAKE_MATCH_3})
    set(clock "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
    set(zone "(${CMAKE_MATCH_7}1) * (${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
    # Days from 1970-01-01 to the date, counting years from March so that the
    # leap day falls at the end of one.
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
        math(EXPR month "${month} + 9")
    else()
        math(EXPR month "${month} - 3")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR yearOfEra "${year} - ${era} * 400")
    math(EXPR dayOfYear "(153 * ${month} + 2) / 5 + ${day} - 1")
    math(EXPR days "${era} * 146097 + ${yearOfEra} * 365 + ${yearOfEra} / 4 - ${yearOfEra} / 100 + ${dayOfYear} - 719468")
    math(EXPR seconds "${days} * 86400 + ${clock} - ${zone}")
    set(${output_var} ${seconds} PARENT_SCOPE)
endfunction()

# morvanel_source_date(<variable> <origin variable> <source folder>): the build's
# date, and where it came from ("SOURCE_DATE_EPOCH", "last commit" or the
# changelog). The files it was read from, if any, go in
# MORVANEL_SOURCE_DATE_FILES so that a new commit configures the build again.
function(morvanel_source_date output_var origin_var source_dir)
    set(MORVANEL_SOURCE_DATE_FILES "" PARENT_SCOPE)
    set(date "$ENV{SOURCE_DATE_EPOCH}")
    if(NOT date STREQUAL "")
        if(NOT date MATCHES "^[0-9]+$")
            message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"${date}\", not a number of seconds since 1970")
        endif()
        set(${output_var} ${date} PARENT_SCOPE)
        set(${origin_var} SOURCE_DATE_EPOCH PARENT_SCOPE)
        return()
    endif()

    find_program(GIT_EXECUTABLE git)
    if(GIT_EXECUTABLE)
        # Only the checkout's own history: sources unpacked inside another
        # checkout, or copied without theirs, are dated by their changelog.
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel --git-path HEAD --git-path logs/HEAD
            WORKING_DIRECTORY "${source_dir}" RESULT_VARIABLE failed OUTPUT_VARIABLE paths
            ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT failed)
            string(REPLACE "\n" ";" paths "${paths}")
            list(POP_FRONT paths top)
            file(REAL_PATH "${top}" top)
            file(REAL_PATH "${source_dir}" source)
        endif()
        if(NOT failed AND top STREQUAL source)
            execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                WORKING_DIRECTORY "${source_dir}" RESULT_VARIABLE failed OUTPUT_VARIABLE date
                ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
            if(NOT failed AND date MATCHES "^[0-9]+$")
                set(watched)
                foreach(path IN LISTS paths)
                    file(REAL_PATH "${path}" path BASE_DIRECTORY "${source_dir}")
                    if(EXISTS "${path}")
                        list(APPEND watched "${path}")
                    endif()
                endforeach()
                set(MORVANEL_SOURCE_DATE_FILES ${watched} PARENT_SCOPE)
                set(${output_var} ${date} PARENT_SCOPE)
                set(${origin_var} "last commit" PARENT_SCOPE)
                return()
            endif()
        endif()
    endif()

    morvanel_changelog_date(date "${source_dir}/dist/changelog")
    set(MORVANEL_SOURCE_DATE_FILES "${source_dir}/dist/changelog" PARENT_SCOPE)
    set(${output_var} ${date} PARENT_SCOPE)
    set(${origin_var} dist/changelog PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    morvanel_source_date(date origin "${SOURCE_DIR}")
    message("${date} ${origin}")
    return()
endif()

morvanel_source_date(MORVANEL_SOURCE_DATE origin "${PROJECT_SOURCE_DIR}")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${MORVANEL_SOURCE_DATE_FILES})
# string(TIMESTAMP) writes out SOURCE_DATE_EPOCH when it is set.
set(environment "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${MORVANEL_SOURCE_DATE})
string(TIMESTAMP readable "%Y-%m-%d %H:%M:%S UTC" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${environment}")
message(STATUS "Date stamped by the build: ${readable} (${MORVANEL_SOURCE_DATE}, ${origin})")

# A file that changes with the date, for what has to be made again when it does.
set(MORVANEL_SOURCE_DATE_STAMP ${PROJECT_BINARY_DIR}/source_date.txt)
file(CONFIGURE OUTPUT ${MORVANEL_SOURCE_DATE_STAMP} CONTENT "${MORVANEL_SOURCE_DATE}\n")

# morvanel_date_resources(<target>...): the resource compiler reads
# SOURCE_DATE_EPOCH; the commands of the calling folder run with the date (a
# launcher that Makefiles and Ninja honour, the latter only for a whole folder),
# and the resources of the given targets (the OUTPUT_TARGETS of
# qt_add_resources) are compiled again when the date changes, which Makefiles
# would not see from the command line alone.
function(morvanel_date_resources)
    set_property(DIRECTORY PROPERTY RULE_LAUNCH_CUSTOM
        "\"${CMAKE_COMMAND}\" -E env SOURCE_DATE_EPOCH=${MORVANEL_SOURCE_DATE}")
    foreach(target IN LISTS ARGN)
        get_target_property(sources ${target} SOURCES)
        foreach(source IN LISTS sources)
            add_custom_command(OUTPUT ${source} APPEND DEPENDS ${MORVANEL_SOURCE_DATE_STAMP})
        endforeach()
    endforeach()
endfunction()

# CPack stamps the package's files with SOURCE_DATE_EPOCH: the build's date,
# unless the environment gives one when the package is made.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_source_date.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} @ONLY CONTENT [=[
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(ENV{SOURCE_DATE_EPOCH} @MORVANEL_SOURCE_DATE@)
endif()
]=])
