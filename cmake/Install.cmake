# Installing the game and packaging it for Debian.
#
#   cmake --install build/release --prefix DIR   ->  DIR/bin/ovelspire
#                                                    DIR/share/ovelspire/config/default.json
#                                                    DIR/share/ovelspire/content/...
#                                                    DIR/share/applications, icons, metainfo,
#                                                    man/man6, doc/ovelspire (DesktopFiles.cmake)
#   scripts/package.sh                            ->  build/package/ovelspire_<version>_<arch>.deb
#
# The Debian package is made from the preset "package": prefix /usr and the executable in
# /usr/games (CMAKE_INSTALL_BINDIR=games), where Debian keeps the programs of section games.
#
# The installed executable finds its config and content from its own place (app/game_folders.h),
# so the tree runs under any prefix. A build tree gets ovelspire-folders.txt instead, naming the
# source tree's content and the rendered pictures and sounds; it is never installed.

file(WRITE ${CMAKE_BINARY_DIR}/ovelspire-folders.txt
  "# The folders of this build tree's game (written by cmake/Install.cmake).\n"
  "config ${CMAKE_SOURCE_DIR}/config/default.json\n"
  "content ${CMAKE_SOURCE_DIR}/content\n"
  "content ${CMAKE_BINARY_DIR}/content\n")

include(GNUInstallDirs)
# Folders made by the install are 0755 whatever the umask of the one who installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(OVELSPIRE_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/ovelspire)

if(TARGET ovelspire)
  install(TARGETS ovelspire RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A stripped install (cpack, cmake --install --strip) also drops the compiler's version
  # notes, as Debian's own packaging does.
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/ovelspire\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endif()
install(FILES ${CMAKE_SOURCE_DIR}/config/default.json DESTINATION ${OVELSPIRE_SHARE_DIR}/config)
# Scene files, prefabs and animations; the sources of the art and sounds and the sample
# publisher's files stay behind.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${OVELSPIRE_SHARE_DIR}/content
  PATTERN "*.svg" EXCLUDE
  REGEX "/sounds/[^/]*\\.txt$" EXCLUDE
  PATTERN "README.md" EXCLUDE
  PATTERN "publisher" EXCLUDE)
# The pictures and sounds rendered at build time.
if(TARGET assets)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/content/ DESTINATION ${OVELSPIRE_SHARE_DIR}/content)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/DesktopFiles.cmake)

set(CPACK_PACKAGE_NAME ovelspire)
set(CPACK_PACKAGE_VENDOR "Ovelspire")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "makeover mini-games for young children")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_SOURCE_DIR}/packaging/description.txt)
set(CPACK_PACKAGE_CONTACT "Ovelspire developers <dev@ovelspire.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries' own packages, as dpkg-shlibdeps reads them from the executable.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is opened at run time (platform/curl/curl_library.h), so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4")
include(CPack)
