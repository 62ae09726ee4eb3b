# One library target per source folder; warnings are errors in our own code only.

function(pondhop_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
        -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual -Wconversion -Wsign-conversion
        -Wdouble-promotion -Wformat=2 -Werror)
endfunction()

# pondhop_library(NAME SOURCES ... [DEPS ...])
# The include root is src/, so headers read as "engine/core/game_object.h".
function(pondhop_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    pondhop_warnings(${name})
endfunction()
