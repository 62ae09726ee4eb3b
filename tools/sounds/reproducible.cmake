# Runs the sound generator twice into two folders of its own and fails unless both runs wrote
# the same bytes.
#   cmake -DTOOL=... -DDESCRIPTION=... -DOUT=... -DCLIPS="BK/BGM_Level;Sound/ClickUI" -P reproducible.cmake
file(REMOVE_RECURSE ${OUT})
foreach(run first second)
    execute_process(COMMAND ${TOOL} ${DESCRIPTION} ${OUT}/${run} ${CLIPS}
        RESULT_VARIABLE code OUTPUT_QUIET)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "${TOOL} failed (${code})")
    endif()
endforeach()
foreach(clip ${CLIPS})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
        "${OUT}/first/${clip}.ogg" "${OUT}/second/${clip}.ogg" RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
        message(FATAL_ERROR "two runs wrote ${clip}.ogg differently")
    endif()
endforeach()
