# What a desktop and a distribution need besides the game itself: the menu entry, the icons,
# the AppStream record, the manual page and the package's copyright and changelog. Included
# by cmake/Install.cmake; the target desktop_files (ALL) makes the generated ones:
#
#   packaging/com.tavrenix.ovelspire.desktop      -> share/applications/
#   content/art/level/face.svg + packaging/icon.svg.in
#       -> desktop/ovelspire.svg (cmake/MakeIcon.cmake)
#                                                 -> share/icons/hicolor/scalable/apps/
#       -> desktop/icons/NxN/ovelspire.png (rsvg-convert, each size of OVELSPIRE_ICON_SIZES)
#                                                 -> share/icons/hicolor/NxN/apps/
#   packaging/com.tavrenix.ovelspire.metainfo.xml.in (OVELSPIRE_SOURCE_URL filled in)
#                                                 -> share/metainfo/
#   packaging/ovelspire.6 (gzip -9n)              -> share/man/man6/ovelspire.6.gz
#   LICENSE (cmake/MakeCopyright.cmake)           -> share/doc/ovelspire/copyright
#   packaging/changelog (gzip -9n)                -> share/doc/ovelspire/changelog.gz
#
# The id of the entry and the record is the game's store id (config/default.json) in lower
# case. Costs at build time: one SVG rewrite, a handful of small renders and two gzips.

set(OVELSPIRE_APP_ID com.tavrenix.ovelspire)
set(OVELSPIRE_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(OVELSPIRE_SOURCE_URL "https://ovelspire.example/source" CACHE STRING
  "Where the repository's files are served; the AppStream record's screenshots are its docs/*.png")

set(_ov_pkg ${CMAKE_SOURCE_DIR}/packaging)
set(_ov_out ${CMAKE_BINARY_DIR}/desktop)
file(MAKE_DIRECTORY ${_ov_out})

find_program(GZIP_EXECUTABLE NAMES gzip REQUIRED)

# The scalable icon, then one PNG a size rendered from it.
set(_ov_icon_svg ${_ov_out}/ovelspire.svg)
add_custom_command(
  OUTPUT ${_ov_icon_svg}
  COMMAND ${CMAKE_COMMAND} -DART=${CMAKE_SOURCE_DIR}/content/art/level/face.svg
          -DFRAME=${_ov_pkg}/icon.svg.in -DOUT=${_ov_icon_svg}
          -P ${CMAKE_SOURCE_DIR}/cmake/MakeIcon.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/content/art/level/face.svg ${_ov_pkg}/icon.svg.in
          ${CMAKE_SOURCE_DIR}/cmake/MakeIcon.cmake
  COMMENT "Making the icon from art/level/face.svg"
  VERBATIM)
set(_ov_desktop_outputs ${_ov_icon_svg})
foreach(size IN LISTS OVELSPIRE_ICON_SIZES)
  set(png ${_ov_out}/icons/${size}x${size}/ovelspire.png)
  ov_render_svg(${_ov_icon_svg} ${png} SIZE ${size} COMMENT "Rendering the ${size}x${size} icon")
  list(APPEND _ov_desktop_outputs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${_ov_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual page and changelog, compressed as Debian wants them (-n: no name or time stamp, so the
# same input makes the same bytes).
foreach(pair "ovelspire.6;${CMAKE_INSTALL_MANDIR}/man6" "changelog;${CMAKE_INSTALL_DATADIR}/doc/ovelspire")
  list(GET pair 0 name)
  list(GET pair 1 destination)
  add_custom_command(
    OUTPUT ${_ov_out}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${_ov_pkg}/${name} ${_ov_out}/${name}
    COMMAND ${GZIP_EXECUTABLE} -9nf ${_ov_out}/${name}
    DEPENDS ${_ov_pkg}/${name}
    COMMENT "Compressing ${name}"
    VERBATIM)
  list(APPEND _ov_desktop_outputs ${_ov_out}/${name}.gz)
  install(FILES ${_ov_out}/${name}.gz DESTINATION ${destination})
endforeach()

add_custom_command(
  OUTPUT ${_ov_out}/copyright
  COMMAND ${CMAKE_COMMAND} -DLICENSE=${CMAKE_SOURCE_DIR}/LICENSE -DOUT=${_ov_out}/copyright
          -P ${CMAKE_SOURCE_DIR}/cmake/MakeCopyright.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/cmake/MakeCopyright.cmake
  COMMENT "Writing the package's copyright file from LICENSE"
  VERBATIM)
list(APPEND _ov_desktop_outputs ${_ov_out}/copyright)
install(FILES ${_ov_out}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ovelspire)

add_custom_target(desktop_files ALL DEPENDS ${_ov_desktop_outputs})

configure_file(${_ov_pkg}/${OVELSPIRE_APP_ID}.metainfo.xml.in
  ${_ov_out}/${OVELSPIRE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${_ov_out}/${OVELSPIRE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_ov_pkg}/${OVELSPIRE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
