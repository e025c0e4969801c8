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
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;UPS_CUSTOMER_DIR=${work}/customer;${T_ENV}")
endfunction()

# ups_add_pytest(NAME script [ARGS...]): a Python test run with Debian's interpreter.
function(ups_add_pytest name script)
    add_test(NAME ${name} COMMAND /usr/bin/python3 ${script} ${ARGN})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "UPS_APP_DIR=${UPS_APP_DIR}")
endfunction()
