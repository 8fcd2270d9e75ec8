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
    # std::vector tells AddressSanitizer which part of its buffer is in use, so a read past its
    # end but within its capacity is reported too.
    add_compile_definitions(_GLIBCXX_SANITIZE_VECTOR)
    # The instrumentation changes what GCC inlines, and it then warns of array bounds on paths
    # that cannot run (QByteArray's shared empty buffer behind a size check). The plain build
    # keeps the warning for our code.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-Wno-array-bounds)
    endif()

    # Linked into every test program and into the game: WidgetLeakCheck fails a program that
    # leaves a window undeleted, which LeakSanitizer cannot see (Qt keeps a pointer to each
    # until the process ends); ReportSummary puts each finding's summary where scripts/test
    # looks, also UndefinedBehaviorSanitizer's, which GCC writes on stderr alone.
    add_library(jorvaste_sanitizer_checks OBJECT
                ${PROJECT_SOURCE_DIR}/tests/sanitizer/WidgetLeakCheck.cpp
                ${PROJECT_SOURCE_DIR}/tests/sanitizer/ReportSummary.cpp)
    target_link_libraries(jorvaste_sanitizer_checks PRIVATE Qt6::Core)
    function(jorvaste_add_sanitizer_checks_to_game)
        if(TARGET jorvaste95)
            target_sources(jorvaste95 PRIVATE $<TARGET_OBJECTS:jorvaste_sanitizer_checks>)
        endif()
    endfunction()
    # Once app/ has made the executable.
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL jorvaste_add_sanitizer_checks_to_game)
    message(STATUS "Sanitizers: -fsanitize=${JORVASTE_SANITIZE_CHECKS} -fno-sanitize-recover=all")
endif()

# JORVASTE_TSAN: builds every target of ours with ThreadSanitizer instead (it does not mix with
# AddressSanitizer). scripts/test --tsan configures a build folder with it and runs there the
# tests that start background work: the editor list's Qt Concurrent tasks and the sound thread.
# Qt itself is not instrumented; tests/sanitizer/tsan.supp says what that leaves unseen.
option(JORVASTE_TSAN "Build with ThreadSanitizer" OFF)

if(JORVASTE_TSAN)
    if(JORVASTE_SANITIZE)
        message(FATAL_ERROR "JORVASTE_TSAN and JORVASTE_SANITIZE exclude each other")
    endif()
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        message(FATAL_ERROR "JORVASTE_TSAN needs GCC or Clang, not ${CMAKE_CXX_COMPILER_ID}")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
    message(STATUS "Sanitizers: -fsanitize=thread")
endif()
