# SPDX-License-Identifier: GPL-3.0-or-later
# Installing a program of the package.
include(GNUInstallDirs)

# morvanel_install_program(<target>): installs the program into bindir. It
# links only the system's libraries: installed, it needs no search path of its
# own. A stripped install also loses the compilers' notes in .comment, as
# Debian's own packages do: they serve no one once the program is built.
function(morvanel_install_program target)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "")
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endfunction()
