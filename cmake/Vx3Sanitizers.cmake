# AddressSanitizer + UndefinedBehaviorSanitizer for the whole build.
option(VX3_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(VX3_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
