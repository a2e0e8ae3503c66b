# SPDX-License-Identifier: GPL-3.0-or-later
# Hardening as Debian builds its own packages: the viewer parses untrusted JPEG and text files.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Fortified library calls need the optimiser, so a Debug build goes without them.
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
                    -fstack-protector-strong)
# Only where the target has them: control-flow protection exists on x86 alone.
foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "QUILLET_HAS${flag}" supported)
    check_cxx_compiler_flag(${flag} ${supported})
    if(${supported})
        add_compile_options(${flag})
    endif()
endforeach()
add_link_options(LINKER:-z,relro LINKER:-z,now)

# The package check asks hardening-check for all of it only where all of it was built.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(QUILLET_HARDENED ON)
endif()
