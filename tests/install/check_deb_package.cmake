# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package, checks the files it unpacks to, that its binaries
# are stripped and have no library search path, and that its dependencies were
# found. It leaves the package and its files for the tests that follow.
include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
unset(ENV{DESTDIR})
run(output ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -G DEB -B ${WORK_DIR}/out)
built_package(package ${WORK_DIR})

run(output ${DPKG_DEB} -x ${package} ${WORK_DIR}/root)
check_files(${WORK_DIR}/root usr/)

foreach(program morvanel morvanel-calcul)
    run(output ${FILE_COMMAND} -b ${WORK_DIR}/root/usr/bin/${program})
    if(NOT output MATCHES ", stripped")
        message(FATAL_ERROR "usr/bin/${program} is not stripped: ${output}")
    endif()
    file(READ_ELF ${WORK_DIR}/root/usr/bin/${program} RPATH rpath RUNPATH runpath)
    if(rpath OR runpath)
        message(FATAL_ERROR "usr/bin/${program} searches libraries in ${rpath}${runpath}")
    endif()
endforeach()

run(name ${DPKG_DEB} -f ${package} Package)
if(NOT name STREQUAL "morvanel\n")
    message(FATAL_ERROR "The package is named ${name}")
endif()
run(depends ${DPKG_DEB} -f ${package} Depends)
foreach(library libc6 libqt6widgets6)
    if(NOT depends MATCHES "(^|, )${library}( |,|\n)")
        message(FATAL_ERROR "Depends has no ${library}: ${depends}")
    endif()
endforeach()
