# What makes a build from a fresh clone quicker without changing what it builds.

# Line tables instead of full debug information: backtraces and sanitizer
# reports still name file and line, and the compiler writes far less.
option(VX3_FULL_DEBUG_INFO "Full debug information (-g) for stepping through in a debugger" OFF)
if(NOT VX3_FULL_DEBUG_INFO AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    foreach(config DEBUG RELWITHDEBINFO)
        string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_${config} "${CMAKE_CXX_FLAGS_${config}}")
    endforeach()
endif()

# lld links the many test programs several times faster than the default linker.
option(VX3_LLD "Link with lld where the compiler can" ON)
if(VX3_LLD AND NOT CMAKE_CROSSCOMPILING)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld VX3_HAS_LLD)
    if(VX3_HAS_LLD)
        add_link_options(-fuse-ld=lld)
    endif()
endif()

# Each library's files are compiled a few at a time in one unit, so Qt's
# headers are read once per batch instead of once per file.
option(VX3_UNITY_BUILD "Compile each library's files in batches" ON)
set(CMAKE_UNITY_BUILD ${VX3_UNITY_BUILD})
