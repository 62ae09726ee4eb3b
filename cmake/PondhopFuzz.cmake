# libFuzzer targets, built only with PONDHOP_FUZZ=ON and clang:
#   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DPONDHOP_FUZZ=ON
#   cmake --build build-fuzz --target <fuzz target>
option(PONDHOP_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

set(PONDHOP_FUZZ_FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)

if(PONDHOP_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(WARNING "PONDHOP_FUZZ needs clang; the fuzz targets are left out")
endif()

if(NOT TARGET fuzz_targets)
    add_custom_target(fuzz_targets)
    file(WRITE ${PROJECT_BINARY_DIR}/fuzz_targets.txt "")
endif()

# pondhop_fuzz(NAME SOURCES ... DEPS ...): one fuzz target. SOURCES should hold the code under
# test as well as the entry point, so that all of it is instrumented; DEPS are linked as they are.
function(pondhop_fuzz name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    if(NOT PONDHOP_FUZZ OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE ${PONDHOP_FUZZ_FLAGS})
    target_link_options(${name} PRIVATE ${PONDHOP_FUZZ_FLAGS})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    pondhop_warnings(${name})
    # scripts/test-fuzz runs every target listed here.
    add_dependencies(fuzz_targets ${name})
    file(APPEND ${PROJECT_BINARY_DIR}/fuzz_targets.txt "${CMAKE_CURRENT_BINARY_DIR}/${name}\n")
endfunction()
