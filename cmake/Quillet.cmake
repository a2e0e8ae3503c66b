# SPDX-License-Identifier: GPL-3.0-or-later
# One static library per subsystem folder, made of every .cpp in it (but those named in
# EXCLUDE), and of the EXTRA files of other folders that hold the same classes. DEPS are the
# libraries of the layers below that docs/architecture.md lets the folder include.
set(QUILLET_WARNINGS -Wall -Wextra -Wshadow -Werror)

function(quillet_subsystem name)
    cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;EXCLUDE;EXTRA" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(excluded ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
    foreach(extra ${ARG_EXTRA})
        list(APPEND sources ${PROJECT_SOURCE_DIR}/${extra})
    endforeach()
    if(sources)
        add_library(quillet_${name} STATIC ${sources})
        target_compile_options(quillet_${name} PRIVATE ${QUILLET_WARNINGS})
        target_include_directories(quillet_${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(quillet_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    else()
        add_library(quillet_${name} INTERFACE)
        target_include_directories(quillet_${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(quillet_${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()
