# Two ways to spend less time on the same headers and templates in every unit.
# Precompiled headers: our libraries share one, the test programs another, each compiled
# once. Only third-party and standard headers go in, never ours, so that each target still
# sees only the headers of the layers it builds on.
# Unity builds: a few .cpp files of a target compile as one unit, so that the templates they
# share are instantiated and optimised once. Names in anonymous namespaces must then differ
# between the files of a target.
# Every file keeps its own includes: a build with both off shows a file that does not compile
# alone.
include_guard(GLOBAL)
# Off in the browser build, which has not been checked with them.
set(speed_default ON)
if(EMSCRIPTEN)
    set(speed_default OFF)
endif()
option(PONDHOP_PCH "Precompile the standard, JSON and test headers most units include"
    ${speed_default})
option(PONDHOP_UNITY "Compile a target's .cpp files a few at a time as one unit" ${speed_default})
set(PONDHOP_UNITY_BATCH 4 CACHE STRING "How many .cpp files make one unit in a unity build")

set(PONDHOP_PCH_HEADERS
    <algorithm> <any> <array> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <deque>
    <exception> <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex> <optional>
    <set> <stdexcept> <string> <string_view> <thread> <utility> <vector>
    <nlohmann/json.hpp>)
set(PONDHOP_PCH_TEST_HEADERS ${PONDHOP_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)

# ccache, when asked for and installed, unless a launcher is named already. CCACHE_DISABLE=1
# in the environment still turns it off for one build (to measure the compiler alone).
option(PONDHOP_CCACHE "Compile through ccache when it is installed" OFF)
if(PONDHOP_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    find_program(PONDHOP_CCACHE_PROGRAM ccache)
    if(PONDHOP_CCACHE_PROGRAM)
        set(CMAKE_CXX_COMPILER_LAUNCHER ${PONDHOP_CCACHE_PROGRAM})
    endif()
endif()

# In a development build (RelWithDebInfo) what is not the game builds quicker: the test programs
# and tools at -O1 with line tables (-g1) instead of -O2 with full debug info, which is half of a
# compile of gtest's and Beast's templates. Their own code is set-up and checks; the libraries
# they test are built as before. The benchmarks keep -O2 and take line tables, as do the Asio
# and Beast units of engine/web, whose debug info is Boost's. Line tables still give a
# backtrace its files and lines. PONDHOP_QUICK_SUPPORT=OFF builds them all as the game.
option(PONDHOP_QUICK_SUPPORT "Tests and tools at -O1, they and the Beast units with line tables only"
    ON)
set(PONDHOP_LINE_TABLES "")
set(PONDHOP_SUPPORT_FLAGS "")
if(PONDHOP_QUICK_SUPPORT AND CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    if(" ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_RELWITHDEBINFO} " MATCHES " -g[23]? ")
        set(PONDHOP_LINE_TABLES -g1)
    endif()
    set(PONDHOP_SUPPORT_FLAGS -O1 ${PONDHOP_LINE_TABLES})
endif()

# lld links in less than half the CPU time of ld.bfd, most of it spent on the test programs.
if(NOT EMSCRIPTEN)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld PONDHOP_HAS_LLD)
    option(PONDHOP_LLD "Link with lld when it is installed" ON)
    if(PONDHOP_LLD AND PONDHOP_HAS_LLD)
        add_link_options(-fuse-ld=lld)
    endif()
endif()

# ccache caches units built on a precompiled header only when told that the header's
# defines and time stamps do not matter. Set here so that a plain cmake --build caches too.
if(PONDHOP_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
    find_program(PONDHOP_ENV_PROGRAM env REQUIRED)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${PONDHOP_ENV_PROGRAM}
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# The target that compiles a precompiled header once for all that reuse it. Its flags must be
# theirs: the same warnings, the same standard.
function(pondhop_pch_holder holder headers deps)
    if(TARGET ${holder})
        return()
    endif()
    set(source ${PROJECT_BINARY_DIR}/${holder}.cpp)
    if(NOT EXISTS ${source})
        file(WRITE ${source} "// Only carries the precompiled header.\n")
    endif()
    add_library(${holder} OBJECT ${source})
    target_link_libraries(${holder} PRIVATE ${deps})
    target_precompile_headers(${holder} PRIVATE ${headers})
    pondhop_warnings(${holder})
    pondhop_pch_options(${holder})
endfunction()

function(pondhop_pch_options target)
    # Without this clang writes the header's time into it, and ccache cannot reuse its units.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
    endif()
endfunction()

# The compile definitions and options that `target` takes from what it links, directly or
# through other targets' public dependencies, into `out`: the flags a precompiled header must have been built with.
function(pondhop_usage_flags target out)
    set(seen "")
    set(flags "")
    get_target_property(todo ${target} LINK_LIBRARIES)
    while(todo)
        list(POP_FRONT todo dep)
        # A static library's private dependencies come as $<LINK_ONLY:...>: linked, not
        # compiled against.
        if(dep MATCHES "^\\$<LINK_ONLY:" OR NOT TARGET ${dep} OR dep IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${dep})
        foreach(property INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS
                INTERFACE_LINK_LIBRARIES)
            get_target_property(values ${dep} ${property})
            if(NOT values)
                continue()
            endif()
            if(property STREQUAL "INTERFACE_LINK_LIBRARIES")
                list(APPEND todo ${values})
            else()
                list(APPEND flags ${values})
            endif()
        endforeach()
    endwhile()
    list(REMOVE_DUPLICATES flags)
    list(SORT flags)
    set(${out} "${flags}" PARENT_SCOPE)
endfunction()

# pondhop_speed_up(TARGET LIBRARY|TEST): a library or a test program built the faster way.
# Runs once the calling folder has linked the target to everything it needs.
function(pondhop_speed_up target kind)
    if(NOT kind MATCHES "^(LIBRARY|TEST)$")
        message(FATAL_ERROR "pondhop_speed_up: unknown kind ${kind}")
    endif()
    if(PONDHOP_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON
            UNITY_BUILD_BATCH_SIZE ${PONDHOP_UNITY_BATCH})
        # GCC takes each .cpp of a unity unit for a header, and a header's class may not
        # hold a type of an anonymous namespace; in a .cpp it may, and the build with both
        # options off still checks real headers.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
        endif()
    endif()
    if(PONDHOP_PCH)
        # A deferred call reads its arguments when it runs; EVAL fixes them now.
        cmake_language(EVAL CODE
            "cmake_language(DEFER CALL pondhop_use_pch [[${target}]] [[${kind}]])")
    endif()
endfunction()

function(pondhop_use_pch target kind)
    if(kind STREQUAL "LIBRARY")
        pondhop_pch_holder(pondhop_pch_library "${PONDHOP_PCH_HEADERS}"
            nlohmann_json::nlohmann_json)
        set(holder pondhop_pch_library)
        set(headers ${PONDHOP_PCH_HEADERS})
    else()
        pondhop_pch_holder(pondhop_pch_test "${PONDHOP_PCH_TEST_HEADERS}"
            "nlohmann_json::nlohmann_json;GTest::gtest;GTest::gmock")
        set(holder pondhop_pch_test)
        set(headers ${PONDHOP_PCH_TEST_HEADERS})
    endif()
    # A header built without the defines a target gets from its libraries (SDL's _REENTRANT,
    # say) is refused by the compiler; such a target precompiles its own.
    pondhop_usage_flags(${target} mine)
    pondhop_usage_flags(${holder} shared)
    if(mine STREQUAL shared)
        target_precompile_headers(${target} REUSE_FROM ${holder})
    else()
        target_precompile_headers(${target} PRIVATE ${headers})
    endif()
    pondhop_pch_options(${target})
endfunction()
