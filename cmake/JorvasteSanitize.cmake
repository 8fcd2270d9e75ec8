# JORVASTE_SANITIZE: builds every target of ours (libraries, the sound module, the program, the
# tests and their helpers) with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer.
# scripts/test --sanitize configures a build folder with it and runs the suite there.
#
# GCC's "undefined" group leaves out float-cast-overflow, so a float-to-integer conversion that
# does not fit would pass unnoticed: it is named on its own. Every finding stops the process
# (-fno-sanitize-recover=all), so a test cannot pass over one. The frame pointers keep the
# stack traces whole in optimised code.
option(JORVASTE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(JORVASTE_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        message(FATAL_ERROR "JORVASTE_SANITIZE needs GCC or Clang, not ${CMAKE_CXX_COMPILER_ID}")
    endif()
    set(JORVASTE_SANITIZE_CHECKS address,undefined,float-cast-overflow)
    add_compile_options(-fsanitize=${JORVASTE_SANITIZE_CHECKS} -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${JORVASTE_SANITIZE_CHECKS})
    # AddressSanitizer sees no index past a container's size that stays inside its allocation
    # (a QList or QString keeps room to grow): the bounds checks of Qt's and the standard
    # library's inline code see those. Both are asserts that end the process.
    add_compile_definitions(QT_FORCE_ASSERTS _GLIBCXX_ASSERTIONS)
    # The instrumentation changes what GCC inlines, and it then warns of array bounds on paths
    # that cannot run (QByteArray's shared empty buffer behind a size check). The plain build
    # keeps the warning for our code.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-Wno-array-bounds)
    endif()

    # LeakSanitizer cannot see a leaked widget (Qt keeps a pointer to each until the process
    # ends): this check, linked into every test program and into the game, lists the windows
    # left at exit and fails the program.
    add_library(jorvaste_widget_leak_check OBJECT
                ${PROJECT_SOURCE_DIR}/tests/sanitizer/WidgetLeakCheck.cpp)
    target_link_libraries(jorvaste_widget_leak_check PRIVATE Qt6::Core)
    function(jorvaste_check_widget_leaks_of_game)
        if(TARGET jorvaste95)
            target_sources(jorvaste95 PRIVATE $<TARGET_OBJECTS:jorvaste_widget_leak_check>)
        endif()
    endfunction()
    # Once app/ has made the executable.
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL jorvaste_check_widget_leaks_of_game)
    message(STATUS "Sanitizers: -fsanitize=${JORVASTE_SANITIZE_CHECKS} -fno-sanitize-recover=all")
endif()
