# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh prefix, checks its files and validates the
# desktop entry and the AppStream metadata that it holds.
include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
unset(ENV{DESTDIR})
run(output ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
check_files(${prefix} "")

# The validator passes files with warnings, so any word from it is a failure.
set(desktop ${prefix}/share/applications/io.github.morvanel.Morvanel.desktop)
run(output ${DESKTOP_FILE_VALIDATE} ${desktop})
if(NOT output STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate:\n${output}")
endif()

# Neither validator looks for the program and the icon that the entry names.
file(STRINGS ${desktop} exec REGEX "^Exec=")
file(STRINGS ${desktop} icon REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]*).*" "\\1" exec "${exec}")
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
if(NOT EXISTS ${prefix}/bin/${exec})
    message(FATAL_ERROR "${desktop} starts ${exec}, which is not installed")
endif()
if(NOT EXISTS ${prefix}/share/icons/hicolor/48x48/apps/${icon}.png)
    message(FATAL_ERROR "${desktop} shows the icon ${icon}, which is not installed")
endif()

set(metainfo ${prefix}/share/metainfo/io.github.morvanel.Morvanel.metainfo.xml)
run(output ${APPSTREAMCLI} validate --no-net --strict ${metainfo})
# The tree check also finds the desktop entry that the metadata launches.
run(output ${APPSTREAMCLI} validate-tree --no-net --strict ${prefix})
# Pedantic, it may only remark on the capitals of the id, which desktops already
# know the program by.
run(output ${APPSTREAMCLI} validate --no-net --pedantic ${metainfo})
string(REGEX MATCHALL "(^|\n)[EWIP]: [^\n]*" remarks "${output}")
list(FILTER remarks EXCLUDE REGEX "cid-contains-uppercase-letter")
if(remarks)
    message(FATAL_ERROR "appstreamcli validate --pedantic:\n${output}")
endif()

# The metadata describes this version, and the release history begins with it.
file(READ ${metainfo} text)
if(NOT text MATCHES "<release version=\"${VERSION}\"")
    message(FATAL_ERROR "${metainfo} has no release entry for version ${VERSION}")
endif()
run(text ${GZIP} -dc ${prefix}/share/doc/morvanel/changelog.gz)
if(NOT text MATCHES "^morvanel \\(${VERSION}\\) ")
    message(FATAL_ERROR "The changelog does not begin with version ${VERSION}:\n${text}")
endif()

# The command-line program runs from the prefix, and its manual pages are
# compressed as gzip -9n writes them: no file name, no time stamp, the
# strongest compression.
run(output ${prefix}/bin/morvanel-calcul --version)
if(NOT output MATCHES "^morvanel-calcul \\(Morvanel\\) ${VERSION}\n")
    message(FATAL_ERROR "morvanel-calcul --version says: ${output}")
endif()
foreach(page share/man/man1/morvanel-calcul.1.gz share/man/fr/man1/morvanel-calcul.1.gz)
    file(READ ${prefix}/${page} header LIMIT 10 HEX)
    if(NOT header STREQUAL "1f8b0800000000000203")
        message(FATAL_ERROR "${page} does not start as gzip -9n writes: ${header}")
    endif()
endforeach()
