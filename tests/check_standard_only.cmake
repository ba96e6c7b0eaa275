# SPDX-License-Identifier: GPL-3.0-or-later
# The calculation (calc/) and the command line (cli/) are built from their own
# sources with the standard library alone: no toolkit's include directory and
# no library but the project's own reaches their targets, which build only the
# files of their folder, and those files include only standard headers and
# the project's headers of the folders allowed. The one library beyond it is
# the command line's TOML reader of offer files (toml++, from Debian). Reads
# what CMake generated for the two targets into REACH_DIR; TOML_INCLUDES are
# the include directories of that reader.
cmake_policy(VERSION 3.25)
set(folder_morvanel_calc calc)
set(folder_morvanel_cli cli)
set(links_allowed_morvanel_calc morvanel_warnings)
set(links_allowed_morvanel_cli morvanel_calc morvanel_version morvanel_warnings tomlplusplus::tomlplusplus)
set(headers_allowed_morvanel_calc "\"calc/[a-z0-9_]+\\.h\"")
# The command line also asks the system what its standard library cannot:
# whether a pipe has input waiting, a file's size, whether the standard
# error is a terminal, the processors it may run on, its heaps.
set(headers_allowed_morvanel_cli "\"(calc|cli)/[a-z0-9_]+\\.h\"|\"program_version\\.h\"|<(poll|unistd|sched|malloc|sys/stat)\\.h>|<toml\\+\\+/toml\\.h>")

function(fail target what)
    message(FATAL_ERROR "${target} reaches beyond the standard library: ${what}")
endfunction()

foreach(target morvanel_calc morvanel_cli)
    include(${REACH_DIR}/${target}_reach.cmake)
    set(folder ${SOURCE_DIR}/${folder_${target}})
    foreach(link IN LISTS links)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
        if(NOT link IN_LIST links_allowed_${target})
            fail(${target} "it links ${link}")
        endif()
    endforeach()
    foreach(include IN LISTS includes)
        if(target STREQUAL morvanel_cli AND include IN_LIST TOML_INCLUDES)
            continue()
        endif()
        if(NOT include STREQUAL "${SOURCE_DIR}" AND NOT include STREQUAL "${BINARY_DIR}")
            fail(${target} "it includes ${include}")
        endif()
    endforeach()
    foreach(source IN LISTS sources)
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${folder})
        get_filename_component(source_folder ${source} DIRECTORY)
        if(NOT source_folder STREQUAL folder)
            fail(${target} "it builds ${source}")
        endif()
    endforeach()
    file(GLOB files ${folder}/*.cpp ${folder}/*.h)
    foreach(file IN LISTS files)
        file(STRINGS ${file} lines REGEX "^#include")
        foreach(line IN LISTS lines)
            if(NOT line MATCHES "^#include (<[a-z_]+>|${headers_allowed_${target}})$")
                fail(${target} "${file}: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()
