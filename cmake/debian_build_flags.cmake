# SPDX-License-Identifier: GPL-3.0-or-later
# Included before project(): a build given no compiler or linker flags of its
# own starts from Debian's, as dpkg-buildflags gives them with all hardening
# (stack protector, format checks, fortified calls, RELRO, immediate binding;
# PIE is the compiler's default there). A packager's flags (CXXFLAGS and LDFLAGS
# exported by debhelper, or the CMake variables) are kept as given, and a
# system without dpkg-buildflags builds with CMake's defaults. The sanitizer
# presets turn this off: fortified calls escape AddressSanitizer's checks.
option(MORVANEL_DPKG_BUILDFLAGS "Start empty compiler and linker flags from dpkg-buildflags" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)

if(MORVANEL_DPKG_BUILDFLAGS AND DPKG_BUILDFLAGS
   AND "$CACHE{CMAKE_CXX_FLAGS}$CACHE{CMAKE_EXE_LINKER_FLAGS}$ENV{CXXFLAGS}$ENV{LDFLAGS}" STREQUAL "")
    set(maintainer_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
    if(maintainer_options STREQUAL "")
        set(maintainer_options hardening=+all)
    endif()
    # dpkg-buildflags maps the folder it runs in to "." in file names: the
    # source folder, so that no path of the building machine enters the binary.
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${maintainer_options}"
                    ${DPKG_BUILDFLAGS} --get ${kind}
            WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
            OUTPUT_VARIABLE ${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    # CMake reads no CPPFLAGS: they go with the compiler flags, as debhelper does.
    set(CMAKE_CXX_FLAGS "${CPPFLAGS} ${CXXFLAGS}" CACHE STRING
        "Flags used by the CXX compiler during all build types." FORCE)
    set(CMAKE_EXE_LINKER_FLAGS "${LDFLAGS}" CACHE STRING
        "Flags used by the linker during all build types." FORCE)
    set(MORVANEL_HARDENED ON CACHE INTERNAL "The flags came from dpkg-buildflags")
endif()
