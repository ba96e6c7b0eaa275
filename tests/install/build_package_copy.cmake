# SPDX-License-Identifier: GPL-3.0-or-later
# Copies the sources into COPY, everything but their history and build
# folders, and builds the Debian package there as the README says, without the
# tests and benchmarks, which the package lacks. With FRESH_TIMES, every file
# gets the time of the copy, as in a fresh clone; without, the sources' own.
# The copy has no git history, as an archive of the sources: the build must
# date it by dist/changelog.
include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)

file(REMOVE_RECURSE ${COPY})
unset(ENV{SOURCE_DATE_EPOCH})
unset(ENV{DESTDIR})
if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
    set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
else()
    cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
endif()

file(MAKE_DIRECTORY ${COPY})
glob_escape(pattern ${SOURCE_DIR})
file(GLOB entries LIST_DIRECTORIES true ${pattern}/*)
foreach(entry IN LISTS entries)
    get_filename_component(name ${entry} NAME)
    string(FIND "${BUILD_DIR}/" "${entry}/" inside)
    if(NOT name MATCHES "^(\\.git|build)$" AND NOT inside EQUAL 0)
        file(COPY ${entry} DESTINATION ${COPY})
    endif()
endforeach()
if(FRESH_TIMES)
    glob_escape(pattern ${COPY})
    file(GLOB_RECURSE files ${pattern}/*)
    file(TOUCH_NOCREATE ${files})
endif()

string(TIMESTAMP start "%s")
run(output ${CMAKE_COMMAND} --preset default -DBUILD_TESTING=OFF -DMORVANEL_BENCH=OFF
    WORKING_DIRECTORY ${COPY})
if(NOT output MATCHES "Date stamped by the build: [^\n]*dist/changelog\\)")
    message(FATAL_ERROR "${COPY} was not dated by its changelog:\n${output}")
endif()
run(output ${CMAKE_COMMAND} --build --preset default --parallel ${jobs} WORKING_DIRECTORY ${COPY})
run(output ${CPACK} -G DEB WORKING_DIRECTORY ${COPY}/build/default)
string(TIMESTAMP end "%s")
math(EXPR seconds "${end} - ${start}")
message(STATUS "Package built in ${seconds} s with ${jobs} jobs")
