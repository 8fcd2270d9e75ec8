# jorvaste_add_test(<name> SOURCES <files...> LIBS <targets...>)
# Builds one Qt Test executable and registers it with CTest under the same name.
function(jorvaste_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test jorvaste_test_support ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE
        JORVASTE_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
        JORVASTE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    if(JORVASTE_SANITIZE)
        target_sources(${name} PRIVATE $<TARGET_OBJECTS:jorvaste_sanitizer_checks>)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
        TIMEOUT 300)
endfunction()

# jorvaste_add_probe(<name> <source>)
# Builds a probe: the real program with a scripted player, which a test starts as a process.
# It stands next to the program, where the cue player finds the sound module.
function(jorvaste_add_probe name source)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE jorvaste_app)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)
    if(JORVASTE_SANITIZE)
        target_sources(${name} PRIVATE $<TARGET_OBJECTS:jorvaste_sanitizer_checks>)
    endif()
endfunction()

# jorvaste_add_locale_runs(<test>...)
# Registers each test again under LANG=C, en_US.UTF-8 and fi_FI.UTF-8 (<test>_C, <test>_en_US,
# <test>_fi_FI): the tests whose outcome a locale may change (the decimal separator written,
# Finnish collation). A locale that is not installed skips its run with the reason printed.
set(JORVASTE_TEST_LOCALES C en_US.UTF-8 fi_FI.UTF-8)
function(jorvaste_add_locale_runs)
    foreach(test ${ARGN})
        foreach(locale ${JORVASTE_TEST_LOCALES})
            string(REGEX REPLACE "\\..*$" "" suffix "${locale}")
            add_test(NAME ${test}_${suffix}
                     COMMAND sh ${PROJECT_SOURCE_DIR}/tests/with-locale.sh ${locale}
                             $<TARGET_FILE:${test}>)
            set_tests_properties(${test}_${suffix} PROPERTIES
                ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                SKIP_RETURN_CODE 77
                TIMEOUT 300)
        endforeach()
    endforeach()
endfunction()

if(JORVASTE_SANITIZE)
    # Proves in every sanitized run that the checks still catch what they are there for.
    add_executable(sanitizer_canary ${PROJECT_SOURCE_DIR}/tests/sanitizer/Canary.cpp
                   $<TARGET_OBJECTS:jorvaste_sanitizer_checks>)
    target_link_libraries(sanitizer_canary PRIVATE Qt6::Widgets)
    add_test(NAME sanitizer_canary
             COMMAND sh ${PROJECT_SOURCE_DIR}/tests/sanitizer/canary.sh
                     $<TARGET_FILE:sanitizer_canary>)
    set_tests_properties(sanitizer_canary PROPERTIES TIMEOUT 120)
endif()
