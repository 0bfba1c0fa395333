# Browser build: build/web/dist/ holds the host page, seulgigotgan.js (a classic script that starts
# by itself on any page with <canvas id="canvas">) with its .wasm, and the page's Korean font.

set(SEULGI_WEB_DIST ${CMAKE_BINARY_DIR}/dist)
set(SEULGI_WEB_PAGE_FILES
  ${CMAKE_SOURCE_DIR}/web/index.html
  ${CMAKE_SOURCE_DIR}/web/page.css
  ${CMAKE_SOURCE_DIR}/web/page.js)

# The page's face, served with it so that the page makes no outside request.
set(SEULGI_WEB_FONT_PACKAGE ${CMAKE_SOURCE_DIR}/node_modules/@fontsource/noto-sans-kr)
if(NOT EXISTS ${SEULGI_WEB_FONT_PACKAGE}/800.css)
  message(FATAL_ERROR "The browser build serves Noto Sans KR from node_modules: run `npm ci` first.")
endif()
file(GLOB SEULGI_WEB_FONT_FILES CONFIGURE_DEPENDS
  ${SEULGI_WEB_FONT_PACKAGE}/files/noto-sans-kr-*-800-normal.woff2)

# The guide dialog's lines come from the game's own guide text, made into a script at build time.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(SEULGI_WEB_GUIDE ${SEULGI_WEB_DIST}/guide_text.js)
add_custom_command(OUTPUT ${SEULGI_WEB_GUIDE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SEULGI_WEB_DIST}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/guide_text.py
          ${CMAKE_SOURCE_DIR}/game/language.hpp ${SEULGI_WEB_GUIDE}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/guide_text.py ${CMAKE_SOURCE_DIR}/game/language.hpp
  VERBATIM)
add_custom_target(seulgigotgan_guide_text ALL DEPENDS ${SEULGI_WEB_GUIDE})

# Exceptions in wasm itself: the game catches failures at its edges, and an exception that escapes
# a frame passes on to the page as the frame loop's failure.
target_compile_options(seulgigotgan_lib PUBLIC -fwasm-exceptions)
target_link_options(seulgigotgan_lib PUBLIC -fwasm-exceptions)

function(seulgi_web_program target)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME seulgigotgan
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${SEULGI_WEB_DIST}
    # Editing the page relinks, which copies it again.
    LINK_DEPENDS "${SEULGI_WEB_PAGE_FILES}"
    # emcc's JavaScript optimiser needs Debian's node modules, whoever runs the build.
    CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=FS
    -lidbfs.js)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SEULGI_WEB_PAGE_FILES} ${SEULGI_WEB_DIST}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SEULGI_WEB_DIST}/fonts/files
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SEULGI_WEB_FONT_PACKAGE}/800.css
            ${SEULGI_WEB_DIST}/fonts/noto-sans-kr-800.css
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SEULGI_WEB_FONT_PACKAGE}/LICENSE
            ${SEULGI_WEB_DIST}/fonts/LICENSE
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SEULGI_WEB_FONT_FILES}
            ${SEULGI_WEB_DIST}/fonts/files
    VERBATIM)
endfunction()

add_executable(seulgigotgan game/main_web.cpp)
target_link_libraries(seulgigotgan PRIVATE seulgigotgan_lib)
seulgi_web_program(seulgigotgan)

# The records view for the page's dialog, and the note on what the game trains, which the guide
# dialog links.
seulgi_ship_files(${SEULGI_WEB_DIST}
  ${CMAKE_SOURCE_DIR}/web/records_view.js
  ${CMAKE_SOURCE_DIR}/web/records.css
  ${CMAKE_SOURCE_DIR}/RESEARCH_BASIS.md)
