# cmake -DPROGRAM=build/pondhop -DREADME=README.md -P PondhopCheckFlags.cmake
# Fails when the README's table of flags (and so the man page written from it) and the
# program's --help name different flags.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed (${rc})")
endif()
string(REGEX MATCHALL "\n *(-[a-z],)?--[a-z][a-z-]*" found "${help}")
set(in_help "")
foreach(item IN LISTS found)
    string(REGEX MATCH "--[a-z][a-z-]*" flag "${item}")
    list(APPEND in_help ${flag})
endforeach()
# The man page documents these two itself.
list(REMOVE_ITEM in_help --help --version)

file(STRINGS ${README} lines ENCODING UTF-8 REGEX "^\\| `--")
set(in_readme "")
foreach(line IN LISTS lines)
    string(REGEX MATCH "^\\| `(--[a-z][a-z-]*)" flag "${line}")
    list(APPEND in_readme ${CMAKE_MATCH_1})
endforeach()

list(SORT in_help)
list(REMOVE_DUPLICATES in_help)
list(SORT in_readme)
if(NOT in_help STREQUAL in_readme)
    set(missing ${in_help})
    list(REMOVE_ITEM missing ${in_readme})
    set(extra ${in_readme})
    list(REMOVE_ITEM extra ${in_help})
    message(FATAL_ERROR "README's table of flags and --help differ: not in the README: "
                        "[${missing}]; in the README only: [${extra}]")
endif()
list(LENGTH in_help count)
message(STATUS "README and --help agree on ${count} flags")
