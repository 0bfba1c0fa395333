# The desktop install and its Debian package (`cmake --build build/release --target package`,
# which writes build/release/seulgigotgan_<version>_amd64.deb). Both programs go to games/ and
# their data to share/seulgigotgan/ beside it, where the program looks after its own folder; the
# documents that Debian wants are made from the repository's sources by scripts/.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(SEULGI_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(SEULGI_PACKAGE_FILES ${CMAKE_BINARY_DIR}/package_files)
set(SEULGI_ICON_SIZES 16 22 24 32 48 64 128 192 256 512)
set(SEULGI_PACKAGE_MAINTAINER "슬기곳간 maintainers <maintainers@seulgigotgan.invalid>"
  CACHE STRING "The Debian package's Maintainer field")

set(icons ${SEULGI_PACKAGE_FILES}/icons/seulgigotgan.svg)
foreach(size ${SEULGI_ICON_SIZES})
  list(APPEND icons ${SEULGI_PACKAGE_FILES}/icons/seulgigotgan-${size}.png)
endforeach()
add_custom_command(OUTPUT ${icons}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/make_icons.py
          ${SEULGI_PACKAGE_FILES}/icons ${SEULGI_ICON_SIZES}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make_icons.py VERBATIM)

set(documents ${SEULGI_PACKAGE_FILES}/copyright)
add_custom_command(OUTPUT ${SEULGI_PACKAGE_FILES}/copyright
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/package_docs.py copyright
          ${SEULGI_PACKAGING}/copyright.in ${CMAKE_SOURCE_DIR}/game/assets/fonts/OFL.txt
          ${SEULGI_PACKAGE_FILES}/copyright
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/package_docs.py ${SEULGI_PACKAGING}/copyright.in
          ${CMAKE_SOURCE_DIR}/game/assets/fonts/OFL.txt VERBATIM)
# The game's man page names the session file and the counts, filled in from the content.
add_custom_command(OUTPUT ${SEULGI_PACKAGE_FILES}/seulgigotgan.6
  COMMAND ${Python3_EXECUTABLE} ${SEULGI_CONTENT_MAKER}
          --fill ${SEULGI_PACKAGING}/seulgigotgan.6.in ${SEULGI_PACKAGE_FILES}/seulgigotgan.6
  DEPENDS ${SEULGI_CONTENT_MAKER} ${SEULGI_CONTENT_FILES} ${SEULGI_PACKAGING}/seulgigotgan.6.in
  VERBATIM)
foreach(source ${SEULGI_PACKAGING}/changelog ${SEULGI_PACKAGE_FILES}/seulgigotgan.6
               ${SEULGI_PACKAGING}/seulgigotgan-report.6)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${SEULGI_PACKAGE_FILES}/${name}.gz
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/package_docs.py gzip
            ${source} ${SEULGI_PACKAGE_FILES}/${name}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/package_docs.py ${source} VERBATIM)
  list(APPEND documents ${SEULGI_PACKAGE_FILES}/${name}.gz)
endforeach()
seulgi_research_page(${SEULGI_PACKAGE_FILES}/RESEARCH_BASIS.html)
list(APPEND documents ${SEULGI_PACKAGE_FILES}/RESEARCH_BASIS.html)
add_custom_target(seulgi_package_files ALL DEPENDS ${icons} ${documents})

# Directories as Debian wants them whatever the umask of the one who packs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS seulgigotgan seulgigotgan-report RUNTIME DESTINATION games)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/game/assets DESTINATION share/seulgigotgan)
install(FILES ${SEULGI_BUILTIN_FONT} DESTINATION share/seulgigotgan/assets/fonts)
install(FILES ${SEULGI_PACKAGING}/seulgigotgan.desktop ${SEULGI_PACKAGING}/seulgigotgan-report.desktop
  DESTINATION share/applications)
install(FILES ${SEULGI_PACKAGING}/seulgigotgan.metainfo.xml DESTINATION share/metainfo)
# The research note's page, registered with doc-base so documentation browsers list it.
install(FILES ${SEULGI_PACKAGING}/seulgigotgan-research.doc-base DESTINATION share/doc-base
  RENAME seulgigotgan-research)
foreach(size ${SEULGI_ICON_SIZES})
  install(FILES ${SEULGI_PACKAGE_FILES}/icons/seulgigotgan-${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME seulgigotgan.png)
endforeach()
install(FILES ${SEULGI_PACKAGE_FILES}/icons/seulgigotgan.svg
  DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${SEULGI_PACKAGE_FILES}/seulgigotgan.6.gz ${SEULGI_PACKAGE_FILES}/seulgigotgan-report.6.gz
  DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/RESEARCH_BASIS.md ${SEULGI_PACKAGE_FILES}/RESEARCH_BASIS.html
  ${SEULGI_PACKAGE_FILES}/copyright ${SEULGI_PACKAGE_FILES}/changelog.gz
  DESTINATION share/doc/seulgigotgan)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME seulgigotgan)
set(CPACK_PACKAGE_VENDOR "슬기곳간 maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "everyday problem-solving practice for older adults")
# Lines as the control file shows them; CPack indents them and marks the empty one.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "슬기곳간 (seulgigotgan) is a Korean-language cognitive-training game that\n"
  "practises everyday problem solving. Each question shows an ordinary\n"
  "household situation and lists possible responses as large buttons; the\n"
  "player picks the one that solves the problem. A game has 20 levels of four\n"
  "questions and no time limit, played with the mouse, touch or the keyboard.\n"
  "\n"
  "The package also holds seulgigotgan-report, which turns the game's session\n"
  "records into one HTML report that a carer can read and print.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SEULGI_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The face the game prefers, and what the report opens its file with.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)

# The release build's package made, then judged and its program played once
# (`ctest --preset release -L package`). A debug build's sanitizers are not for shipping.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE architecture
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  add_test(NAME package_build
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target package)
  set_tests_properties(package_build PROPERTIES LABELS package FIXTURES_SETUP deb TIMEOUT 900)
  add_test(NAME package
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/e2e/package_test.py
            ${CMAKE_BINARY_DIR}/seulgigotgan_${PROJECT_VERSION}_${architecture}.deb)
  set_tests_properties(package PROPERTIES LABELS package FIXTURES_REQUIRED deb TIMEOUT 600)
endif()
