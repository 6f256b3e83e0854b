# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a staging folder with the prefix /usr, as the package does, and checks
# that exactly the expected files land there, that each themed icon has its folder's size and
# that the launcher names the class of the program's windows.
# Run with -DBUILD_DIR=... -DSTAGING=... -DEXPECTED=... -DMODULE_DIR=...
file(REMOVE_RECURSE ${STAGING})
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGING}
            ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
    OUTPUT_QUIET
    COMMAND_ERROR_IS_FATAL ANY)

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${STAGING} ${STAGING}/*)
list(SORT installed)
file(STRINGS ${EXPECTED} expected REGEX "^[^#]")
string(CONFIGURE "${expected}" expected @ONLY)
list(SORT expected)
if(NOT installed STREQUAL expected)
    set(missing ${expected})
    list(REMOVE_ITEM missing ${installed})
    set(unexpected ${installed})
    list(REMOVE_ITEM unexpected ${expected})
    message(FATAL_ERROR "installed files differ\n  missing: ${missing}\n  unexpected: ${unexpected}")
endif()

# A PNG's width and height are the two 32-bit numbers after its signature and chunk header.
foreach(file IN LISTS installed)
    if(file MATCHES "/hicolor/([0-9]+)x([0-9]+)(@2)?/apps/[^/]*\\.png$")
        # A folder for 2x screens holds pictures of twice its nominal size.
        set(scale 1)
        if(CMAKE_MATCH_3)
            set(scale 2)
        endif()
        math(EXPR folder_width "${CMAKE_MATCH_1} * ${scale}")
        math(EXPR folder_height "${CMAKE_MATCH_2} * ${scale}")
        set(folder_size "${folder_width}x${folder_height}")
        file(READ ${STAGING}/${file} header OFFSET 16 LIMIT 8 HEX)
        string(SUBSTRING ${header} 0 8 width)
        string(SUBSTRING ${header} 8 8 height)
        math(EXPR width "0x${width}")
        math(EXPR height "0x${height}")
        if(NOT "${width}x${height}" STREQUAL folder_size)
            message(FATAL_ERROR "${file} is ${width}x${height} pixels")
        endif()
    endif()
endforeach()

# Docks match a window to its launcher by the window's class; without the key they compare it
# with the launcher's file name, which it is not.
file(STRINGS ${STAGING}/usr/share/applications/org.example.Tolvane.desktop wm_class
     REGEX "^StartupWMClass=")
if(NOT wm_class STREQUAL "StartupWMClass=Tolvane")
    message(FATAL_ERROR "the launcher names the window class as '${wm_class}', not Tolvane")
endif()
