# One library target per source folder; warnings are errors in our own code only.

function(pondhop_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
        -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual -Wconversion -Wsign-conversion
        -Wdouble-promotion -Wformat=2 -Werror)
    # GCC 12 reports std::string code it has inlined at -O2 and above as overflowing buffers
    # (its bugs 105651 and 105329); they are not ours to fix and would fail optimised builds.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-stringop-overflow -Wno-stringop-overread
            -Wno-array-bounds -Wno-restrict)
    endif()
endfunction()

# pondhop_library(NAME SOURCES ... [DEPS ...])
# The include root is src/, so headers read as "engine/core/game_object.h".
function(pondhop_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} nlohmann_json::nlohmann_json)
    pondhop_warnings(${name})
endfunction()
