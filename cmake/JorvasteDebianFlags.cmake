# JORVASTE_DEBIAN_BUILDFLAGS: builds with the flags Debian builds its packages with, as
# dpkg-buildflags gives them with every hardening feature on: the stack protector, format
# checks, _FORTIFY_SOURCE, and a read-only relocation table bound at load time (full RELRO).
# So the program the tests run is the one the .deb carries.
#
# The build type keeps its own optimisation and debug flags (dpkg-buildflags' -g -O2 is left
# out). _FORTIFY_SOURCE needs optimisation, so a Debug build goes without it. The sanitized
# and the fuzzing builds do without these flags: the sanitizers replace the checked C library
# functions with their own.
option(JORVASTE_DEBIAN_BUILDFLAGS "Build with Debian's hardening flags (dpkg-buildflags)" ON)
# Whether they were applied: the package check looks for them only then.
set(JORVASTE_HARDENED OFF)

if(JORVASTE_DEBIAN_BUILDFLAGS AND NOT JORVASTE_SANITIZE AND NOT JORVASTE_FUZZ
   AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    find_program(JORVASTE_DPKG_BUILDFLAGS dpkg-buildflags)
    if(NOT JORVASTE_DPKG_BUILDFLAGS)
        message(WARNING "dpkg-buildflags (package dpkg-dev) is missing: built without Debian's "
                        "hardening flags")
    else()
        # Run in the source tree, so the file prefix map turns its paths into relative ones.
        foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
            execute_process(
                COMMAND env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                        ${JORVASTE_DPKG_BUILDFLAGS} --get ${kind}
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE failed)
            if(failed)
                message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
            endif()
            separate_arguments(flags UNIX_COMMAND "${flags}")
            list(FILTER flags EXCLUDE REGEX "^(-g|-O[0-9s]?)$")
            set(debian_${kind} ${flags})
        endforeach()

        set(compile ${debian_CXXFLAGS} ${debian_CPPFLAGS})
        set(fortify ${compile})
        list(FILTER fortify INCLUDE REGEX "^-D_FORTIFY_SOURCE")
        list(FILTER compile EXCLUDE REGEX "^-D_FORTIFY_SOURCE")
        add_compile_options(${compile})
        foreach(flag IN LISTS fortify)
            add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${flag}>")
        endforeach()
        add_link_options(${debian_LDFLAGS})
        set(JORVASTE_HARDENED ON)
        list(JOIN compile " " shown)
        list(JOIN debian_LDFLAGS " " linked)
        message(STATUS "Debian build flags: ${shown} ${fortify} ${linked}")
    endif()
endif()
