# Qt's headers, compiled once for all the test programs instead of once each.
# GCC refuses a precompiled header when a macro it was made with is missing or
# different, so the host defines only what every test defines too (Qt Core's
# macros) and holds no QtTest header, whose macros name each test's folder.
option(VX3_TEST_PCH "Precompile Qt's headers once for all test programs (GCC)" ON)
# Test programs spend their time waiting on the product, not computing: -O1
# compiles them a third faster than -O2. The product's libraries keep theirs.
# Under the sanitizers the product is instrumented and the test programs only
# link the runtime: instrumenting the tests' own code took most of that build.
function(vx3_test_compile_options target)
    vx3_warnings(${target})
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-O1>)
    if(VX3_SANITIZE)
        target_compile_options(${target} PRIVATE -fno-sanitize=all)
    endif()
endfunction()

function(vx3_test_pch_host)
    if(NOT VX3_TEST_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR TARGET vx3_test_pch)
        return()
    endif()
    set(host ${CMAKE_CURRENT_BINARY_DIR}/vx3_test_pch.cpp)
    if(NOT EXISTS ${host})
        file(WRITE ${host} "// Nothing of its own: it carries the tests' precompiled header.\n")
    endif()
    add_library(vx3_test_pch OBJECT ${host})
    set_target_properties(vx3_test_pch PROPERTIES UNITY_BUILD OFF)
    target_link_libraries(vx3_test_pch PRIVATE Qt6::Core)
    target_include_directories(vx3_test_pch SYSTEM PRIVATE
        $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
    vx3_test_compile_options(vx3_test_pch)
    # What most tests and the headers they include use; a whole module's header
    # makes a file several times larger that every test then spends time loading.
    target_precompile_headers(vx3_test_pch PRIVATE
        <QApplication> <QByteArray> <QCheckBox> <QComboBox> <QDateTime> <QDialog> <QDir>
        <QEventLoop> <QFile> <QFileDialog> <QKeyEvent> <QLabel> <QLineEdit> <QList> <QMainWindow>
        <QMenu> <QMenuBar> <QMessageBox> <QObject> <QPointer> <QProcess> <QPushButton>
        <QRadioButton> <QRandomGenerator> <QRegularExpression> <QSet> <QSettings>
        <QStandardPaths> <QString> <QStringList> <QTableView> <QTemporaryDir> <QTimer> <QWidget>)
endfunction()

# vx3_add_test(NAME <name> SOURCES <files...> LIBS <targets...> LABEL <unit|widget|e2e>)
# One executable per test file; every test runs offscreen so no display is needed.
function(vx3_add_test)
    cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD OFF) # one file each; nothing to batch
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} Qt6::Test)
    vx3_test_compile_options(${T_NAME})
    if(TARGET vx3_test_pch)
        target_precompile_headers(${T_NAME} REUSE_FROM vx3_test_pch)
    endif()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABEL}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC")
    foreach(cost IN LISTS VX3_TEST_COSTS)
        if(cost MATCHES "^${T_NAME}=([0-9]+)$")
            set_tests_properties(${T_NAME} PROPERTIES COST ${CMAKE_MATCH_1})
        endif()
    endforeach()
endfunction()
