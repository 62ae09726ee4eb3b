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

# Makes `tree`/<folder>/ hold a link to each header of `headers` (full paths in the current
# source folder), and nothing else: a header that leaves the list leaves the tree.
function(pondhop_header_tree tree folder headers)
    file(MAKE_DIRECTORY ${tree}/${folder})
    file(GLOB present LIST_DIRECTORIES false ${tree}/${folder}/*.h)
    set(wanted "")
    foreach(header IN LISTS headers)
        get_filename_component(file ${header} NAME)
        list(APPEND wanted ${tree}/${folder}/${file})
        if(NOT EXISTS ${tree}/${folder}/${file})
            file(CREATE_LINK ${header} ${tree}/${folder}/${file} SYMBOLIC)
        endif()
    endforeach()
    foreach(link IN LISTS present)
        if(NOT link IN_LIST wanted)
            file(REMOVE ${link})
        endif()
    endforeach()
endfunction()

# pondhop_library(NAME SOURCES ... [DEPS ...] [INTERNAL header ...])
# Headers read as "engine/core/game_object.h" (the folder under src/). A target sees its own
# headers and the public headers of what it links, nothing else, so that an include across
# the layers fails to compile. INTERNAL headers (the folder's own, for its .cpp files) are
# seen only by the target itself and by NAME_internals, which the module's own tests link.
function(pondhop_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;INTERNAL" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    set(public "")
    set(internal "")
    foreach(header IN LISTS headers)
        get_filename_component(file ${header} NAME)
        if(file IN_LIST ARG_INTERNAL)
            list(APPEND internal ${header})
        else()
            list(APPEND public ${header})
        endif()
    endforeach()
    foreach(file IN LISTS ARG_INTERNAL)
        if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${file})
            message(FATAL_ERROR "${name}: no internal header ${file}")
        endif()
    endforeach()
    set(trees ${PROJECT_BINARY_DIR}/include/${name})
    pondhop_header_tree(${trees}/public ${folder} "${public}")
    pondhop_header_tree(${trees}/internal ${folder} "${internal}")
    target_include_directories(${name} PUBLIC ${trees}/public PRIVATE ${trees}/internal)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} nlohmann_json::nlohmann_json)
    pondhop_warnings(${name})
    pondhop_speed_up(${name} LIBRARY)
    add_library(${name}_internals INTERFACE)
    target_include_directories(${name}_internals INTERFACE ${trees}/internal)
    target_link_libraries(${name}_internals INTERFACE ${name})
endfunction()
