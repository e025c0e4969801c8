# Sanitizer settings of every C++ test: a fault or a leak ends the test as a failure; leaks inside
# Qt and the system libraries are named in tests/lsan.supp. CTest sets them, so a test run by
# hand through ctest checks the same as ./test.sh.
set(UPS_SANITIZER_ENV
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
# Python tests start our programs too; their leaks are checked by the C++ tests, not here.
set(UPS_PYTHON_SANITIZER_ENV
    "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

# ups_add_qtest(NAME SOURCES src... [LIBS lib...] [ENV VAR=value...] [TIMEOUT seconds])
# One Qt Test executable, run headless by CTest from its own scratch folder.
function(ups_add_qtest name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE Qt5::Test ${T_LIBS})
    target_compile_definitions(${name} PRIVATE
        UPS_APP_DIR="${UPS_APP_DIR}"
        UPS_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        UPS_PYTHON="/usr/bin/python3")
    set(work ${CMAKE_BINARY_DIR}/tests/work/${name})
    file(MAKE_DIRECTORY ${work})
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${work})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;UPS_CUSTOMER_DIR=${work}/customer;${UPS_SANITIZER_ENV};${T_ENV}")
endfunction()

# ups_add_pytest(NAME script [ARGS...]): a Python test run with Debian's interpreter.
function(ups_add_pytest name script)
    add_test(NAME ${name} COMMAND /usr/bin/python3 ${script} ${ARGN})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300
        ENVIRONMENT "UPS_APP_DIR=${UPS_APP_DIR};${UPS_PYTHON_SANITIZER_ENV}")
endfunction()

# ups_add_pagetest(NAME SOURCES src... [LIBS lib...] [ENV VAR=value...] [TIMEOUT seconds])
# A test of pages that runs as the program does: its own program folder beside the executable
# holds the real plug-ins (language, login, protocol, database), the configuration and the word
# file, and the compiled-in pictures and style sheet come along. Screenshots go to
# UPS_ARTIFACT_DIR.
function(ups_add_pagetest name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
    set(args SOURCES ${T_SOURCES} LIBS resources ${T_LIBS} ENV ${T_ENV})
    if(T_TIMEOUT)
        list(APPEND args TIMEOUT ${T_TIMEOUT})
    endif()
    ups_add_qtest(${name} ${args})
    set(dir ${CMAKE_BINARY_DIR}/tests/apps/${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${dir})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/window ${CMAKE_SOURCE_DIR}/tests/shell)
    target_compile_definitions(${name} PRIVATE UPS_ARTIFACT_DIR="${CMAKE_BINARY_DIR}/tests/artifacts")
    # Runs on every build, so a changed plug-in or word file always reaches the folder.
    add_custom_target(${name}_folder
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/cfg ${dir}/data ${CMAKE_BINARY_DIR}/tests/artifacts
        COMMAND ${CMAKE_COMMAND} -E copy_if_different
                $<TARGET_FILE:wordbook> $<TARGET_FILE:loginmanage> $<TARGET_FILE:protocol> $<TARGET_FILE:database>
                ${UPS_APP_DIR}/usrInfo.defaults.txt ${UPS_APP_DIR}/ChinesePinyin ${dir}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different
                ${UPS_APP_DIR}/cfg/proto.db ${UPS_APP_DIR}/cfg/language.json ${dir}/cfg
        VERBATIM)
    add_dependencies(${name}_folder wordbook loginmanage protocol database config_files)
    add_dependencies(${name} ${name}_folder)
endfunction()

# ups_add_paneltest(NAME SOURCES src... [LIBS lib...] [ENV VAR=value...] [TIMEOUT seconds])
# A page test that builds the main window: a FormMain built in its program folder loads the
# real plug-ins there.
function(ups_add_paneltest name)
    ups_add_pagetest(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE shell)
endfunction()
