# Compiles the records view's script and styles into seulgigotgan-report, with the content script
# that gives the view its facts and the items script that gives it the questions, so the report
# file and the browser page's dialog use the very same files. Their bytes become constant arrays
# in a source made at build time.
set(SEULGI_RECORDS_SCRIPT ${CMAKE_SOURCE_DIR}/web/records_view.js)
set(SEULGI_RECORDS_STYLES ${CMAKE_SOURCE_DIR}/web/records.css)
set(SEULGI_RECORDS_SOURCE ${SEULGI_GENERATED}/records_view_assets.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${SEULGI_RECORDS_SCRIPT} ${SEULGI_RECORDS_STYLES})

# The report inlines the files in HTML elements, which these texts would end early. The content
# script holds no "<" at all (scripts/make_content.py escapes it).
function(seulgi_check_inline_text file closing)
  file(READ ${file} text)
  string(TOLOWER "${text}" text)
  foreach(forbidden "${closing}" "<!--")
    string(FIND "${text}" "${forbidden}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${file} holds \"${forbidden}\", which cannot be inlined in the report.")
    endif()
  endforeach()
endfunction()
seulgi_check_inline_text(${SEULGI_RECORDS_SCRIPT} "</script")
seulgi_check_inline_text(${SEULGI_RECORDS_STYLES} "</style")

add_custom_command(OUTPUT ${SEULGI_RECORDS_SOURCE}
  COMMAND ${CMAKE_COMMAND} -P ${CMAKE_SOURCE_DIR}/cmake/embed_files.cmake
          ${SEULGI_RECORDS_SOURCE} ${CMAKE_SOURCE_DIR}/cmake/records_view_assets.cpp.in
          SCRIPT=${SEULGI_RECORDS_SCRIPT} STYLES=${SEULGI_RECORDS_STYLES}
          CONTENT=${SEULGI_CONTENT_SCRIPT} ITEMS=${SEULGI_ITEMS_SCRIPT}
  DEPENDS ${SEULGI_RECORDS_SCRIPT} ${SEULGI_RECORDS_STYLES} ${SEULGI_CONTENT_SCRIPT}
          ${SEULGI_ITEMS_SCRIPT}
          ${CMAKE_SOURCE_DIR}/cmake/embed_files.cmake
          ${CMAKE_SOURCE_DIR}/cmake/records_view_assets.cpp.in
  VERBATIM)
