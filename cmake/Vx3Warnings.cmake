# Warnings for the project's own targets; errors unless VX3_WERROR is switched off.
option(VX3_WERROR "Treat warnings in our own targets as errors" ON)

function(vx3_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                             -Wcast-qual -Wformat=2 -Wimplicit-fallthrough)
    if(VX3_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
