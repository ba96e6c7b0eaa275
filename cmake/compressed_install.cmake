# SPDX-License-Identifier: GPL-3.0-or-later
# Files installed compressed, as Debian wants manual pages and changelogs:
# gzip -9n at build time into the build tree (no name or date in the header,
# so the same text always gives the same bytes), then an install rule.
include(GNUInstallDirs)
find_program(GZIP gzip REQUIRED)

# morvanel_install_gzipped(<file> <destination>): installs <file>.gz into
# <destination>, which the build tree mirrors under the calling folder.
function(morvanel_install_gzipped file destination)
    get_filename_component(file ${file} ABSOLUTE)
    get_filename_component(name ${file} NAME)
    set(plain ${CMAKE_CURRENT_BINARY_DIR}/${destination}/${name})
    add_custom_command(OUTPUT ${plain}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${file} ${plain}
        COMMAND ${GZIP} -9nf ${plain}
        DEPENDS ${file}
        COMMENT "Compressing ${destination}/${name}"
        VERBATIM)
    string(MAKE_C_IDENTIFIER "gzip_${destination}/${name}" target)
    add_custom_target(${target} ALL DEPENDS ${plain}.gz)
    install(FILES ${plain}.gz DESTINATION ${destination})
endfunction()

# morvanel_install_man_pages(<page>...): manual pages in man(7), each named
# <name>.<section> (the default page, in English) or <name>.<language>.<section>.
# A page's @VARIABLE@s are filled in from the calling folder (the version, the
# build settings), and it is installed as
# <mandir>[/<language>]/man<section>/<name>.<section>.gz.
function(morvanel_install_man_pages)
    foreach(page IN LISTS ARGN)
        get_filename_component(file ${page} NAME)
        if(NOT file MATCHES "^([^.]+)(\\.([a-z][a-z](_[A-Z][A-Z])?))?\\.([1-9])$")
            message(FATAL_ERROR "${page}: a manual page is named <name>[.<language>].<section>")
        endif()
        set(name ${CMAKE_MATCH_1}.${CMAKE_MATCH_5})
        set(folder man${CMAKE_MATCH_5})
        if(CMAKE_MATCH_3)
            set(folder ${CMAKE_MATCH_3}/${folder})
        endif()
        configure_file(${page} ${CMAKE_CURRENT_BINARY_DIR}/man/${folder}/${name} @ONLY)
        morvanel_install_gzipped(${CMAKE_CURRENT_BINARY_DIR}/man/${folder}/${name}
            ${CMAKE_INSTALL_MANDIR}/${folder})
    endforeach()
endfunction()
