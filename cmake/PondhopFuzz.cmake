# libFuzzer targets, built only with PONDHOP_FUZZ=ON and clang:
#   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPONDHOP_FUZZ=ON
#   cmake --build build-fuzz --target <fuzz target>
# Included before the sources, so that all of our code in such a build is instrumented.
include_guard(GLOBAL)
option(PONDHOP_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

set(PONDHOP_FUZZ_FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)

if(PONDHOP_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(WARNING "PONDHOP_FUZZ needs clang; the fuzz targets are left out")
endif()

if(PONDHOP_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Coverage feedback in every library a target links, not only in the target's own sources:
    # a target learns from all the code it runs. Only the targets link libFuzzer's main, and
    # only their own sources carry the sanitizers: clang 14 cannot assemble coroutines built
    # with coverage and a sanitizer together ("Cannot represent a difference across sections").
    add_compile_options(-fsanitize=fuzzer-no-link)
    # Boost 1.74 does not see clang's coroutines with libstdc++; the network layer needs them.
    add_compile_definitions(BOOST_ASIO_HAS_CO_AWAIT=1 BOOST_ASIO_HAS_STD_COROUTINE=1)
endif()

if(NOT TARGET fuzz_targets)
    add_custom_target(fuzz_targets)
    file(WRITE ${PROJECT_BINARY_DIR}/fuzz_targets.txt "")
endif()

# pondhop_fuzz(NAME SOURCES ... DEPS ... [DEFINES ...] [SEEDS dir ...]): one fuzz target. DEPS
# are our libraries (instrumented as the sources are) and system ones; SEEDS are folders of
# sample inputs that scripts/test-fuzz hands over besides the target's own corpus.
# Without libFuzzer the target is built as NAME_replay, which runs the entry point once per seed
# input, and the suite runs it: a fuzz target that no longer compiles, or a seed that crashes it,
# fails the ordinary build and test, not only the fuzz step.
function(pondhop_fuzz name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;DEFINES;SEEDS" ${ARGN})
    set(fuzzing OFF)
    if(PONDHOP_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        set(fuzzing ON)
    endif()
    set(target ${name})
    if(NOT fuzzing)
        set(target ${name}_replay)
        list(APPEND ARG_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/fuzz_replay_main.cpp)
    endif()
    add_executable(${target} ${ARG_SOURCES})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_compile_definitions(${target} PRIVATE ${ARG_DEFINES})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS})
    pondhop_warnings(${target})
    if(NOT fuzzing)
        add_test(NAME fuzz.${name}.replay COMMAND ${target} ${ARG_SEEDS})
        return()
    endif()
    target_compile_options(${name} PRIVATE ${PONDHOP_FUZZ_FLAGS})
    target_link_options(${name} PRIVATE ${PONDHOP_FUZZ_FLAGS})
    # scripts/test-fuzz runs every target listed here: its path, then its seed folders.
    add_dependencies(fuzz_targets ${name})
    list(JOIN ARG_SEEDS " " seeds)
    file(APPEND ${PROJECT_BINARY_DIR}/fuzz_targets.txt
        "${CMAKE_CURRENT_BINARY_DIR}/${name} ${seeds}\n")
endfunction()
