# The browser build (emcmake): the same targets, linked into a page. The libraries come from
# the prefix that scripts/web-deps fills; the .proto files are compiled by the desktop protoc.

set(PONDHOP_WEB ON)
set(PONDHOP_TESTS OFF CACHE BOOL "" FORCE)
set(PONDHOP_BENCH OFF CACHE BOOL "" FORCE)

# Threads for the SDK stand-ins, as on the desktop; the page is then cross-origin isolated.
# Exceptions the JavaScript way: the browser's main loop leaves main() by a JavaScript throw,
# which must not unwind what main() holds.
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions)
# emcc's own SDL 1 (headers and JavaScript) would shadow the SDL2 that scripts/web-deps builds.
add_compile_options(-sUSE_SDL=0)
add_link_options(-sUSE_SDL=0)

# The toolchain's C++ library is older than its compiler; these fill the gaps the code meets.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/src/engine/platform/browser/std)

set(PONDHOP_WEB_SHELL ${PROJECT_SOURCE_DIR}/src/engine/platform/browser/shell.html)
set(PONDHOP_WEB_PRE_JS ${PROJECT_SOURCE_DIR}/src/engine/platform/browser/pre.js)

# The page: pondhop.html, .js, .wasm, .worker.js and the preloaded content (.data).
function(pondhop_web_page target)
    set_target_properties(${target} PROPERTIES SUFFIX ".html")
    target_link_options(${target} PRIVATE
        -sPTHREAD_POOL_SIZE=8
        -sINITIAL_MEMORY=268435456
        -sALLOW_MEMORY_GROWTH=1
        -sMAXIMUM_MEMORY=1073741824
        -sMAX_WEBGL_VERSION=2
        -sFETCH=1
        -sFORCE_FILESYSTEM=1
        -sEXIT_RUNTIME=0
        -sEXPORTED_RUNTIME_METHODS=[FS,callMain,ENV]
        -lidbfs.js
        -lwebsocket.js
        "SHELL:--shell-file ${PONDHOP_WEB_SHELL}"
        "SHELL:--pre-js ${PONDHOP_WEB_PRE_JS}"
        "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
        "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/assets/Solutions")
    if(PONDHOP_WEB_FONT)
        target_link_options(${target} PRIVATE "SHELL:--preload-file ${PONDHOP_WEB_FONT}@/fonts/pondhop.otf")
    endif()
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PONDHOP_WEB_SHELL} ${PONDHOP_WEB_PRE_JS})
endfunction()

# The game's program is the page; set once every target exists.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL pondhop_web_page pondhop)
