# AddressSanitizer + UndefinedBehaviorSanitizer for the whole build.
option(VX3_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(VX3_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Coverage-guided fuzzing (clang only): everything is instrumented, the fuzz
# targets under tests/fuzz link libFuzzer's driver.
option(VX3_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(VX3_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "VX3_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
