# vx3_add_test(NAME <name> SOURCES <files...> LIBS <targets...> LABEL <unit|widget|e2e>)
# One executable per test file; every test runs offscreen so no display is needed.
function(vx3_add_test)
    cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD OFF) # one file each; nothing to batch
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} Qt6::Test)
    vx3_warnings(${T_NAME})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABEL}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC")
    foreach(cost IN LISTS VX3_TEST_COSTS)
        if(cost MATCHES "^${T_NAME}=([0-9]+)$")
            set_tests_properties(${T_NAME} PROPERTIES COST ${CMAKE_MATCH_1})
        endif()
    endforeach()
endfunction()
