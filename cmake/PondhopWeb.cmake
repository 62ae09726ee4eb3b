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
# Every first visit downloads the code: optimised for size (the browser's GPU process does the
# drawing, not this code), across the whole program at link time, and without names or debug
# sections in what ships.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
add_compile_options(-flto)
add_link_options(-flto -g0)
# emcc's own SDL 1 (headers and JavaScript) would shadow the SDL2 that scripts/web-deps builds.
add_compile_options(-sUSE_SDL=0)
add_link_options(-sUSE_SDL=0)

# The toolchain's C++ library is older than its compiler; these fill the gaps the code meets.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/src/engine/platform/browser/std)

set(PONDHOP_WEB_PRE_JS ${PROJECT_SOURCE_DIR}/src/engine/platform/browser/pre.js)
set(PONDHOP_WEB_LIBRARY_JS ${PROJECT_SOURCE_DIR}/src/engine/platform/browser/pixels.js)

# The game's code: pondhop.js, .wasm, .worker.js and the preloaded content (.data); the page
# around it is made with the site folder.
function(pondhop_web_page target)
    set_target_properties(${target} PROPERTIES SUFFIX ".js")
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
        "SHELL:--pre-js ${PONDHOP_WEB_PRE_JS}"
        "SHELL:--js-library ${PONDHOP_WEB_LIBRARY_JS}"
        "SHELL:--preload-file ${PROJECT_BINARY_DIR}/assets@/assets")
    if(PONDHOP_WEB_FONT)
        target_link_options(${target} PRIVATE "SHELL:--preload-file ${PONDHOP_WEB_FONT}@/fonts/pondhop.otf")
    endif()
    # The content as the page ships it (tools/web/stage_assets.py).
    file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
    set(stamp ${PROJECT_BINARY_DIR}/assets.stamp)
    add_custom_command(OUTPUT ${stamp}
        COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/web/stage_assets.py
                --assets ${PROJECT_SOURCE_DIR}/assets --out ${PROJECT_BINARY_DIR}/assets --stamp ${stamp}
        DEPENDS ${assets} ${PROJECT_SOURCE_DIR}/tools/web/stage_assets.py
        COMMENT "Staging the page's content")
    add_custom_target(${target}_assets DEPENDS ${stamp})
    add_dependencies(${target} ${target}_assets)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PONDHOP_WEB_PRE_JS} ${PONDHOP_WEB_LIBRARY_JS} ${stamp})
endfunction()

# The folder a static host serves (site/): hashed names, manifest, icons, service worker and
# compressed copies, made anew whenever the page or its frame changes.
function(pondhop_web_site target)
    set(browser ${PROJECT_SOURCE_DIR}/src/engine/platform/browser)
    set(site ${PROJECT_BINARY_DIR}/site)
    add_custom_command(OUTPUT ${site}/index.html
        COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/web/site.py
                --page $<TARGET_FILE_DIR:${target}> --root ${PROJECT_SOURCE_DIR} --out ${site}
        DEPENDS ${target} ${browser}/shell.html ${browser}/page.js ${browser}/sw.js
                ${PROJECT_SOURCE_DIR}/tools/web/site.py
                ${PROJECT_SOURCE_DIR}/packaging/linux/pondhop.svg
        COMMENT "Making the page's site folder")
    add_custom_target(${target}_site ALL DEPENDS ${site}/index.html)
endfunction()

# The game's program is the page; set once every target exists.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL pondhop_web_page pondhop)
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL pondhop_web_site pondhop)
