# Where the programs and their desktop files go on Linux, and the Debian package that CPack makes
# of them (cpack -G DEB in the build folder; scripts/package.sh does it all).
include(GNUInstallDirs)

install(TARGETS lintwick-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(LINTWICK_QT_WINDOW)
  install(TARGETS lintwick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# lintwick-cli's completion, where each shell looks for the scripts of installed programs.
install(FILES ${LINTWICK_COMPLETION_DIR}/bash/lintwick-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${LINTWICK_COMPLETION_DIR}/zsh/_lintwick-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${LINTWICK_COMPLETION_DIR}/fish/lintwick-cli.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)

set(linux_resources ${PROJECT_SOURCE_DIR}/resources/linux)
# "Open with Lintwick" for EPUB books comes from the desktop entry's MIME type.
install(FILES ${linux_resources}/lintwick.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${linux_resources}/example.ostrand_software.lintwick.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/hicolor/${size}x${size}/apps/lintwick.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/lintwick.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages and the changelog go compressed, as Debian keeps them; the window's page is
# written, the command line's is made from its --help.
find_program(GZIP gzip REQUIRED)
set(docs ${CMAKE_CURRENT_BINARY_DIR}/docs)
configure_file(${linux_resources}/lintwick.1.in ${docs}/lintwick.1 @ONLY)
set(compressed_docs ${docs}/lintwick.1.gz ${docs}/changelog.gz)
add_custom_command(OUTPUT ${docs}/lintwick.1.gz
  COMMAND ${GZIP} -9n -c ${docs}/lintwick.1 > ${docs}/lintwick.1.gz
  DEPENDS ${docs}/lintwick.1 VERBATIM)
add_custom_command(OUTPUT ${docs}/changelog.gz
  COMMAND ${GZIP} -9n -c ${linux_resources}/changelog > ${docs}/changelog.gz
  DEPENDS ${linux_resources}/changelog VERBATIM)
find_program(HELP2MAN help2man)
if(HELP2MAN AND NOT CMAKE_CROSSCOMPILING)
  add_custom_command(OUTPUT ${docs}/lintwick-cli.1.gz
    COMMAND ${HELP2MAN} --no-info --section 1
            --name "turn an EPUB e-book into a Weftpress project" --output ${docs}/lintwick-cli.1
            $<TARGET_FILE:lintwick-cli>
    COMMAND ${GZIP} -9nf ${docs}/lintwick-cli.1
    DEPENDS lintwick-cli VERBATIM)
  list(APPEND compressed_docs ${docs}/lintwick-cli.1.gz)
  install(FILES ${docs}/lintwick-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "help2man not found: lintwick-cli's manual page is not made")
endif()
add_custom_target(lintwick_docs ALL DEPENDS ${compressed_docs})
install(FILES ${docs}/lintwick.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
set(doc_folder ${CMAKE_INSTALL_DATADIR}/doc/lintwick)
install(FILES ${docs}/changelog.gz ${linux_resources}/copyright DESTINATION ${doc_folder})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lintwick)
set(CPACK_PACKAGE_VENDOR "Ostrand Software")
set(CPACK_PACKAGE_CONTACT "Ostrand Software <lintwick@ostrand-software.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.ostrand-software.example")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ICU is loaded when first needed, which the shared-library scan cannot see.
string(REGEX MATCH "^[0-9]+" icu_major "${ICU_VERSION}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libicu${icu_major}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# One string: the lines of a list would be joined with semicolons.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "EPUB e-books into Weftpress projects
Lintwick prepares an EPUB e-book for Weftpress, the authoring program that
compiles a folder of HTML pages into a stand-alone Windows program. It checks
the book, extracts every file of its manifest into a source folder and writes
the project, ready to open in Weftpress (under Wine on Linux).
.
The package holds the window, lintwick, offered for EPUB books by the
desktop, and the command line, lintwick-cli.")
include(CPack)
