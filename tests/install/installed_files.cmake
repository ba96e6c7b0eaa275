# SPDX-License-Identifier: GPL-3.0-or-later
# What an install puts under its prefix, and helpers of the scripts that check it.
set(expected_files
    bin/morvanel
    bin/morvanel-calcul
    share/applications/io.github.morvanel.Morvanel.desktop
    share/bash-completion/completions/morvanel-calcul
    share/doc/morvanel/changelog.gz
    share/doc/morvanel/copyright
    share/icons/hicolor/16x16/apps/io.github.morvanel.Morvanel.png
    share/icons/hicolor/22x22/apps/io.github.morvanel.Morvanel.png
    share/icons/hicolor/24x24/apps/io.github.morvanel.Morvanel.png
    share/icons/hicolor/32x32/apps/io.github.morvanel.Morvanel.png
    share/icons/hicolor/48x48/apps/io.github.morvanel.Morvanel.png
    share/icons/hicolor/64x64/apps/io.github.morvanel.Morvanel.png
    share/icons/hicolor/128x128/apps/io.github.morvanel.Morvanel.png
    share/icons/hicolor/256x256/apps/io.github.morvanel.Morvanel.png
    share/man/fr/man1/morvanel-calcul.1.gz
    share/man/man1/morvanel-calcul.1.gz
    share/man/fr/man1/morvanel.1.gz
    share/man/man1/morvanel.1.gz
    share/metainfo/io.github.morvanel.Morvanel.metainfo.xml
    share/morvanel/seuils_usure.csv)

# Runs a command, fails with its output unless it succeeds; OUTPUT_VAR gets what it printed.
function(run output_var)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "${command} failed (${result}):\n${output}")
    endif()
    set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

# file(GLOB) would read brackets and stars in a folder's name as a pattern.
function(glob_escape output_var path)
    string(REGEX REPLACE "([[*?])" "[\\1]" escaped "${path}")
    set(${output_var} "${escaped}" PARENT_SCOPE)
endfunction()

# The one package that the deb_package test left in WORK_DIR, in OUTPUT_VAR.
function(built_package output_var work_dir)
    glob_escape(out ${work_dir}/out)
    file(GLOB package ${out}/*.deb)
    list(LENGTH package count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "cpack made ${count} packages, not one: ${package}")
    endif()
    set(${output_var} ${package} PARENT_SCOPE)
endfunction()

# Fails unless the files under ROOT are exactly the expected ones, each behind PREFIX.
function(check_files root prefix)
    glob_escape(pattern ${root})
    file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${root} ${pattern}/*)
    list(TRANSFORM expected_files PREPEND "${prefix}" OUTPUT_VARIABLE wanted)
    set(missing ${wanted})
    set(extra ${found})
    if(found)
        list(REMOVE_ITEM missing ${found})
    endif()
    list(REMOVE_ITEM extra ${wanted})
    set(report)
    foreach(path IN LISTS missing)
        string(APPEND report "missing: ${path}\n")
    endforeach()
    foreach(path IN LISTS extra)
        string(APPEND report "unexpected: ${path}\n")
    endforeach()
    if(report)
        message(FATAL_ERROR "${root} holds the wrong files:\n${report}")
    endif()
endfunction()
