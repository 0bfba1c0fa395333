# The built-in face, the last resort of the desktop's font search: Debian's Noto Sans CJK KR Bold
# cut by scripts/make_builtin_font.py to ASCII and the characters of the game's content, placed
# in assets/fonts/ beside the program, and its bytes compiled into the library. Editing the
# content cuts it again, so a new text cannot lack a glyph.
set(SEULGI_BUILTIN_FONT ${CMAKE_BINARY_DIR}/assets/fonts/NotoSansCJKkr-Bold-subset.otf)
set(SEULGI_BUILTIN_FONT_SOURCE ${SEULGI_GENERATED}/builtin_font.cpp)

add_custom_command(OUTPUT ${SEULGI_BUILTIN_FONT}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/make_builtin_font.py ${SEULGI_BUILTIN_FONT}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make_builtin_font.py ${SEULGI_CONTENT_MAKER}
          ${SEULGI_CONTENT_FILES}
  COMMENT "Cutting the built-in face from Noto Sans CJK KR Bold"
  VERBATIM)
add_custom_command(OUTPUT ${SEULGI_BUILTIN_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -P ${CMAKE_SOURCE_DIR}/cmake/embed_files.cmake
          ${SEULGI_BUILTIN_FONT_SOURCE} ${CMAKE_SOURCE_DIR}/cmake/builtin_font.cpp.in
          FONT=${SEULGI_BUILTIN_FONT}
  DEPENDS ${SEULGI_BUILTIN_FONT} ${CMAKE_SOURCE_DIR}/cmake/embed_files.cmake
          ${CMAKE_SOURCE_DIR}/cmake/builtin_font.cpp.in
  VERBATIM)
target_sources(seulgigotgan_lib PRIVATE ${SEULGI_BUILTIN_FONT_SOURCE})
