# SPDX-License-Identifier: GPL-3.0-or-later
# The program's modules, shared objects it loads at run time when a use first needs them
# (platform/programmodule.h).
include(GNUInstallDirs)
# Private to the program, in its architecture's library folder as Debian keeps such modules
# (/usr/lib/<triplet>/tolvane) whatever prefix the build was configured for: in a folder right
# under /usr/lib, the package would take it for a public library and call ldconfig for it.
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
    set(module_libdir lib/${CMAKE_LIBRARY_ARCHITECTURE})
else()
    set(module_libdir ${CMAKE_INSTALL_LIBDIR})
endif()
set(TOLVANE_MODULE_DIR ${module_libdir}/${PROJECT_NAME} CACHE INTERNAL
    "Where the program's modules are installed, relative to the prefix")
# They lie at the same place relative to the program in the build tree as installed, so that one
# path fixed here finds them in both.
cmake_path(ABSOLUTE_PATH TOLVANE_MODULE_DIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
           OUTPUT_VARIABLE module_full_dir)
file(RELATIVE_PATH TOLVANE_MODULE_DIR_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR} ${module_full_dir})

# Makes target, a MODULE library, one of the program's modules: built beside the program as it
# is installed, and installed.
function(tolvane_program_module target)
    install(TARGETS ${target} LIBRARY DESTINATION ${TOLVANE_MODULE_DIR})
    set_target_properties(${target} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY
        $<PATH:ABSOLUTE_PATH,NORMALIZE,${TOLVANE_MODULE_DIR_FROM_PROGRAM},$<TARGET_FILE_DIR:tolvane>>)
endfunction()

# Where the program finds the module target, relative to its own folder.
function(tolvane_module_path target)
    set(TOLVANE_MODULE_PATH "${TOLVANE_MODULE_DIR_FROM_PROGRAM}/$<TARGET_FILE_NAME:${target}>"
        PARENT_SCOPE)
endfunction()
