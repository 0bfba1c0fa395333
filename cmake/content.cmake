# The game's content and shared facts, game/content/*.json, made by scripts/make_content.py into
# game/content_data.hpp (constexpr data for the library, in generated/ of the build tree) and
# generated/content.js (SeulgiContent, for the page, the records report and the tests). A file the
# game cannot use stops the build with "file:line: what". Editing a file makes both again, and
# the sources that include the header are compiled again.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(SEULGI_CONTENT_FILES
  ${CMAKE_SOURCE_DIR}/game/content/situations.json
  ${CMAKE_SOURCE_DIR}/game/content/texts.json
  ${CMAKE_SOURCE_DIR}/game/content/dialogs.json
  ${CMAKE_SOURCE_DIR}/game/content/facts.json)
set(SEULGI_CONTENT_MAKER ${CMAKE_SOURCE_DIR}/scripts/make_content.py)
set(SEULGI_GENERATED ${CMAKE_BINARY_DIR}/generated)
set(SEULGI_CONTENT_HEADER ${SEULGI_GENERATED}/game/content_data.hpp)
set(SEULGI_CONTENT_SCRIPT ${SEULGI_GENERATED}/content.js)

add_custom_command(OUTPUT ${SEULGI_CONTENT_HEADER} ${SEULGI_CONTENT_SCRIPT}
  COMMAND Python3::Interpreter ${SEULGI_CONTENT_MAKER}
          --header ${SEULGI_CONTENT_HEADER} --script ${SEULGI_CONTENT_SCRIPT}
  DEPENDS ${SEULGI_CONTENT_MAKER} ${SEULGI_CONTENT_FILES}
  COMMENT "Making the game's content from game/content/"
  VERBATIM)
add_custom_target(seulgigotgan_content DEPENDS ${SEULGI_CONTENT_HEADER} ${SEULGI_CONTENT_SCRIPT})
add_dependencies(seulgigotgan_lib seulgigotgan_content)
target_include_directories(seulgigotgan_lib PUBLIC ${SEULGI_GENERATED})
