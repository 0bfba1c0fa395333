# The game's content and shared facts, game/content/*.json, made by scripts/make_content.py into
# game/content_data.hpp (constexpr data for the library, in generated/ of the build tree),
# generated/content.js (SeulgiContent, for the page, the records report and the tests),
# generated/bank.js (the bank's items, SeulgiBank, which only the tests read),
# generated/record_items.js (each question's text and right answer, SeulgiRecordItems, for the
# records view), generated/practice_bank.txt (the items the browser's module fetches when a
# practice starts) and
# generated/questions.md (the question bank for its readers; docs/content/questions.md is the
# repository's copy, which a test keeps current). A file the game cannot use stops the build with
# "file:line: what". Editing, adding or removing a file makes them again, and the sources that
# include the header are compiled again.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(SEULGI_CONTENT_FILES
  ${CMAKE_SOURCE_DIR}/game/content/situations.json
  ${CMAKE_SOURCE_DIR}/game/content/texts.json
  ${CMAKE_SOURCE_DIR}/game/content/dialogs.json
  ${CMAKE_SOURCE_DIR}/game/content/facts.json)
set(SEULGI_CONTENT_MAKER ${CMAKE_SOURCE_DIR}/scripts/make_content.py)
set(SEULGI_GENERATED ${CMAKE_BINARY_DIR}/generated)
# The bank's files, and their list, which is written again only when one is added or removed, so
# that a removed file makes the content again too.
file(GLOB SEULGI_BANK_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/content/bank/*.json)
set(SEULGI_BANK_LIST ${SEULGI_GENERATED}/bank_files.txt)
file(CONFIGURE OUTPUT ${SEULGI_BANK_LIST} CONTENT "${SEULGI_BANK_FILES}\n")
list(APPEND SEULGI_CONTENT_FILES ${SEULGI_BANK_FILES} ${SEULGI_BANK_LIST})
set(SEULGI_CONTENT_HEADER ${SEULGI_GENERATED}/game/content_data.hpp)
set(SEULGI_CONTENT_SCRIPT ${SEULGI_GENERATED}/content.js)
set(SEULGI_BANK_SCRIPT ${SEULGI_GENERATED}/bank.js)
set(SEULGI_ITEMS_SCRIPT ${SEULGI_GENERATED}/record_items.js)
set(SEULGI_BANK_FILE ${SEULGI_GENERATED}/practice_bank.txt)
set(SEULGI_CONTENT_REVIEW ${SEULGI_GENERATED}/questions.md)

add_custom_command(
  OUTPUT ${SEULGI_CONTENT_HEADER} ${SEULGI_CONTENT_SCRIPT} ${SEULGI_BANK_SCRIPT}
         ${SEULGI_ITEMS_SCRIPT} ${SEULGI_BANK_FILE} ${SEULGI_CONTENT_REVIEW}
  COMMAND Python3::Interpreter ${SEULGI_CONTENT_MAKER}
          --header ${SEULGI_CONTENT_HEADER} --script ${SEULGI_CONTENT_SCRIPT}
          --bank-script ${SEULGI_BANK_SCRIPT} --items-script ${SEULGI_ITEMS_SCRIPT}
          --bank-file ${SEULGI_BANK_FILE}
          --review ${SEULGI_CONTENT_REVIEW}
  DEPENDS ${SEULGI_CONTENT_MAKER} ${SEULGI_CONTENT_FILES}
  COMMENT "Making the game's content from game/content/"
  VERBATIM)
add_custom_target(seulgigotgan_content
  DEPENDS ${SEULGI_CONTENT_HEADER} ${SEULGI_CONTENT_SCRIPT} ${SEULGI_BANK_SCRIPT}
          ${SEULGI_ITEMS_SCRIPT} ${SEULGI_BANK_FILE} ${SEULGI_CONTENT_REVIEW})
add_dependencies(seulgigotgan_lib seulgigotgan_content)
target_include_directories(seulgigotgan_lib PUBLIC ${SEULGI_GENERATED})
