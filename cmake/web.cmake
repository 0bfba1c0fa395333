# Browser build: build/web/dist/ holds the host page, seulgigotgan.js (a classic script that starts
# by itself on any page with <canvas id="canvas">) with its .wasm, the page's Korean face, the
# manifest and icons for installing the page, and sw.js, the service worker that keeps all of it
# for playing offline. Every URL in it is relative, so any static server can serve the folder.

set(SEULGI_WEB_DIST ${CMAKE_BINARY_DIR}/dist)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# The host page: its markup and its classic scripts, one concern each (see index.html), which the
# build puts into one file, page_scripts.js, in index.html's order (scripts/make_page_scripts.py),
# so that a first visit asks for one script rather than a dozen; its styles come with its face,
# below. The session store is shipped on its own too, for the module on a page without it.
set(SEULGI_WEB_PAGE_SCRIPTS
  ${SEULGI_CONTENT_SCRIPT}
  ${CMAKE_SOURCE_DIR}/web/session_store.js
  ${CMAKE_SOURCE_DIR}/web/session_files.js
  ${CMAKE_SOURCE_DIR}/web/page_canvas.js
  ${CMAKE_SOURCE_DIR}/web/page_input.js
  ${CMAKE_SOURCE_DIR}/web/page_view.js
  ${CMAKE_SOURCE_DIR}/web/page_text_size.js
  ${CMAKE_SOURCE_DIR}/web/page_practice.js
  ${CMAKE_SOURCE_DIR}/web/page_read_aloud.js
  ${CMAKE_SOURCE_DIR}/web/page_records.js
  ${CMAKE_SOURCE_DIR}/web/page_loading.js
  ${CMAKE_SOURCE_DIR}/web/page.js
  ${CMAKE_SOURCE_DIR}/web/offline.js)
set(SEULGI_PAGE_SCRIPTS_MAKER ${CMAKE_SOURCE_DIR}/scripts/make_page_scripts.py)
add_custom_command(OUTPUT ${SEULGI_WEB_DIST}/index.html ${SEULGI_WEB_DIST}/page_scripts.js
  COMMAND Python3::Interpreter ${SEULGI_PAGE_SCRIPTS_MAKER} ${SEULGI_WEB_DIST}
          ${CMAKE_SOURCE_DIR}/web/index.html ${SEULGI_WEB_PAGE_SCRIPTS}
  DEPENDS ${SEULGI_PAGE_SCRIPTS_MAKER} ${CMAKE_SOURCE_DIR}/web/index.html ${SEULGI_WEB_PAGE_SCRIPTS}
  VERBATIM)
add_custom_target(seulgigotgan_web_page ALL
  DEPENDS ${SEULGI_WEB_DIST}/index.html ${SEULGI_WEB_DIST}/page_scripts.js)

# The page's face: Debian's Noto Sans CJK KR Bold, the desktop's face, cut to the characters of
# the game's content and the page's files, so that the page makes no outside request, in two files:
# the menu's characters, and the rest, fetched once the menu is up. The page's styles come with the
# two faces' rules.
file(GLOB SEULGI_WEB_TEXT_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.css ${CMAKE_SOURCE_DIR}/web/*.js)
set(SEULGI_WEB_FONT
  ${SEULGI_WEB_DIST}/fonts/noto-sans-cjk-kr-bold-menu.woff2
  ${SEULGI_WEB_DIST}/fonts/noto-sans-cjk-kr-bold-rest.woff2
  ${SEULGI_WEB_DIST}/page.css)
add_custom_command(OUTPUT ${SEULGI_WEB_FONT} ${SEULGI_WEB_DIST}/fonts/OFL.txt
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/make_web_font.py ${SEULGI_WEB_DIST}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/game/assets/fonts/OFL.txt
          ${SEULGI_WEB_DIST}/fonts/OFL.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make_web_font.py ${CMAKE_SOURCE_DIR}/scripts/make_builtin_font.py
          ${SEULGI_CONTENT_MAKER} ${SEULGI_CONTENT_FILES} ${SEULGI_WEB_TEXT_SOURCES}
  VERBATIM)
add_custom_target(seulgigotgan_web_font ALL DEPENDS ${SEULGI_WEB_FONT} ${SEULGI_WEB_DIST}/fonts/OFL.txt)

# The icons the manifest names, drawn by the script that draws the desktop's.
set(SEULGI_WEB_ICONS
  ${SEULGI_WEB_DIST}/icons/seulgigotgan.svg
  ${SEULGI_WEB_DIST}/icons/seulgigotgan-192.png
  ${SEULGI_WEB_DIST}/icons/seulgigotgan-512.png)
add_custom_command(OUTPUT ${SEULGI_WEB_ICONS}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/make_icons.py ${SEULGI_WEB_DIST}/icons
          192 512
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make_icons.py
  VERBATIM)
add_custom_target(seulgigotgan_web_icons ALL DEPENDS ${SEULGI_WEB_ICONS})

# Exceptions in wasm itself: the game catches failures at its edges, and an exception that escapes
# a frame passes on to the page as the frame loop's failure.
target_compile_options(seulgigotgan_lib PUBLIC -fwasm-exceptions)
target_link_options(seulgigotgan_lib PUBLIC -fwasm-exceptions)

# Built for size, since every visit downloads the module: -Oz with link-time optimisation (after
# the build type's -O3, so it wins) and emscripten's small allocator. Each cut about 4 to 6 KB of
# the gzipped module; Debian's emscripten has no closure compiler for the JavaScript. Nothing asks
# a type's name at run time, so the type tables go too (about 2 KB; thrown and caught types keep
# theirs).
# The wasm optimiser runs its passes again until the module stops shrinking (about 0.8 KB).
target_compile_options(seulgigotgan_lib PUBLIC -Oz -flto -fno-rtti)
target_link_options(seulgigotgan_lib PUBLIC -Oz -flto -sBINARYEN_EXTRA_PASSES=--converge)

# The browser layer's JavaScript: the functions the C++ calls (emscripten libraries). The session
# files' IndexedDB layout (web/session_store.js) is a script of the page's, which the module uses,
# or loads from beside itself on a page without it, rather than a second copy inside the module.
set(SEULGI_WEB_JS_LIBRARIES
  ${CMAKE_SOURCE_DIR}/platform/web/host_page_web.js
  ${CMAKE_SOURCE_DIR}/platform/web/local_storage_web.js
  ${CMAKE_SOURCE_DIR}/platform/web/media_web.js
  ${CMAKE_SOURCE_DIR}/platform/web/page_leave_web.js
  ${CMAKE_SOURCE_DIR}/platform/web/question_bank_web.js
  ${CMAKE_SOURCE_DIR}/platform/web/record_files_web.js
  ${CMAKE_SOURCE_DIR}/platform/web/session_storage_web.js)

find_program(SEULGI_NODE node REQUIRED)
set(SEULGI_MINIFIER ${CMAKE_SOURCE_DIR}/scripts/minify_module.js)
function(seulgi_web_program target)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME seulgigotgan
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${SEULGI_WEB_DIST}
    # Editing the JavaScript relinks the module.
    LINK_DEPENDS "${SEULGI_WEB_JS_LIBRARIES};${SEULGI_MINIFIER}"
    # emcc's JavaScript optimiser needs Debian's node modules, whoever runs the build.
    CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sMALLOC=emmalloc
    # No file system: the session folder is the module's own, in memory (record_files_web.cpp);
    # standard output and error still reach the console.
    -sFILESYSTEM=0
    # The runtime's JavaScript cut to what the page uses: it hands the module only onAbort, asks
    # for no fullscreen or pointer lock, and runs in browsers that all decode text natively; no
    # code is made from strings at run time, and nothing reads errno after a call into the
    # script (the C library keeps its own).
    -sINCOMING_MODULE_JS_API=[onAbort]
    -sHTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0
    -sTEXTDECODER=2
    -sDYNAMIC_EXECUTION=0
    -sSUPPORT_ERRNO=0)
  foreach(library ${SEULGI_WEB_JS_LIBRARIES})
    target_link_options(${target} PRIVATE "SHELL:--js-library ${library}")
  endforeach()
  # The script's local names shortened as the linker leaves it (scripts/minify_module.js).
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${SEULGI_NODE}
            ${SEULGI_MINIFIER} $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()

add_executable(seulgigotgan app/web/main.cpp)
target_link_libraries(seulgigotgan PRIVATE seulgigotgan_lib)
seulgi_web_program(seulgigotgan)

# The research note as a page in the page's colours, which the guide dialog links.
set(SEULGI_WEB_RESEARCH_PAGE ${SEULGI_WEB_DIST}/RESEARCH_BASIS.html)
seulgi_research_page(${SEULGI_WEB_RESEARCH_PAGE})
add_custom_target(seulgigotgan_web_research_page ALL DEPENDS ${SEULGI_WEB_RESEARCH_PAGE})

# The content's script on its own too (the facts and texts the records view reads beside the page),
# the session store for the module on a page without it, the practice's question bank, which the
# module fetches when a practice starts, the records view for the page's dialog with the questions
# and the players' list it names, the players' dialog, and the note on what the game trains, which
# the guide dialog links.
seulgi_ship_files(seulgigotgan ${SEULGI_WEB_DIST}
  ${SEULGI_CONTENT_SCRIPT}
  ${CMAKE_SOURCE_DIR}/web/session_store.js
  ${SEULGI_BANK_FILE}
  ${SEULGI_ITEMS_SCRIPT}
  ${CMAKE_SOURCE_DIR}/web/page_people.js
  ${CMAKE_SOURCE_DIR}/web/players_text.js
  ${CMAKE_SOURCE_DIR}/web/records_zip.js
  ${CMAKE_SOURCE_DIR}/web/records_view.js
  ${CMAKE_SOURCE_DIR}/web/records.css
  ${CMAKE_SOURCE_DIR}/RESEARCH_BASIS.md
  ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest)

# Last, once everything else is in the folder: the service worker, with the version and the list
# of the files it keeps, which are all the page can ask for. It runs at every build and rewrites
# sw.js only when one of them has changed.
set(SEULGI_WEB_OFFLINE_FILES
  index.html page.css page_scripts.js manifest.webmanifest practice_bank.txt page_people.js
  seulgigotgan.js seulgigotgan.wasm
  fonts/noto-sans-cjk-kr-bold-menu.woff2 fonts/noto-sans-cjk-kr-bold-rest.woff2 fonts/OFL.txt
  icons/seulgigotgan.svg icons/seulgigotgan-192.png icons/seulgigotgan-512.png
  records_view.js records.css record_items.js records_zip.js players_text.js
  RESEARCH_BASIS.md RESEARCH_BASIS.html)
add_custom_target(seulgigotgan_service_worker ALL
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/make_service_worker.py
          ${SEULGI_WEB_DIST} ${CMAKE_SOURCE_DIR}/web/service_worker.js ${SEULGI_WEB_OFFLINE_FILES}
  VERBATIM)
get_property(SEULGI_WEB_TARGETS DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
list(REMOVE_ITEM SEULGI_WEB_TARGETS seulgigotgan_service_worker)
add_dependencies(seulgigotgan_service_worker ${SEULGI_WEB_TARGETS})
