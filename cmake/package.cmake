# What an install puts beside the programs for the desktop (the manual, the
# menu entry, the icon, the software centre's description) and the Debian
# package CPack makes of the install tree.

if(NOT WIN32)
  # The manual pages are the ones of docs/, NAME.SECTION each. Debian keeps
  # them gzipped, without a time stamp in the gzip header so the package is
  # the same from build to build.
  file(GLOB KORVEL_MAN_SOURCES CONFIGURE_DEPENDS docs/*.[1-8])
  set(KORVEL_DESKTOP_OUTPUTS)
  foreach(page ${KORVEL_MAN_SOURCES})
    get_filename_component(page_name ${page} NAME)
    string(REGEX REPLACE ".*\\." "" page_section ${page_name})
    set(page_gz ${CMAKE_CURRENT_BINARY_DIR}/${page_name}.gz)
    add_custom_command(OUTPUT ${page_gz}
      COMMAND gzip -9nc ${page} > ${page_gz}
      DEPENDS ${page}
      COMMENT "Compressing the manual page ${page_name}")
    list(APPEND KORVEL_DESKTOP_OUTPUTS ${page_gz})
    install(FILES ${page_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${page_section})
  endforeach()
  # The release notes, kept in the Debian changelog's form, are the
  # package's changelog.
  set(KORVEL_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
  add_custom_command(OUTPUT ${KORVEL_CHANGELOG}
    COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG > ${KORVEL_CHANGELOG}
    DEPENDS CHANGELOG
    COMMENT "Compressing the changelog")
  list(APPEND KORVEL_DESKTOP_OUTPUTS ${KORVEL_CHANGELOG})
  install(FILES ${KORVEL_CHANGELOG} data/copyright README.md docs/authoring.md docs/commands.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/korvel)
  install(FILES data/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME korvel)

  # The 256 px icon is drawn from the SVG, 8 px a pixel of its 32x32 grid.
  find_program(RSVG_CONVERT rsvg-convert)
  if(RSVG_CONVERT)
    set(KORVEL_ICON_PNG ${CMAKE_CURRENT_BINARY_DIR}/korvel.png)
    add_custom_command(OUTPUT ${KORVEL_ICON_PNG}
      COMMAND ${RSVG_CONVERT} --width 256 --height 256 --output ${KORVEL_ICON_PNG}
              ${CMAKE_CURRENT_SOURCE_DIR}/data/korvel.svg
      DEPENDS data/korvel.svg
      COMMENT "Drawing the 256 px icon")
    list(APPEND KORVEL_DESKTOP_OUTPUTS ${KORVEL_ICON_PNG})
    install(FILES ${KORVEL_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
  else()
    message(WARNING "rsvg-convert (librsvg2-bin) not found: the 256 px icon is neither drawn nor installed")
  endif()
  add_custom_target(korvel_desktop_files ALL DEPENDS ${KORVEL_DESKTOP_OUTPUTS})

  install(FILES data/korvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES data/korvel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES data/org.korvel.korvel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME korvel)
  set(CPACK_PACKAGE_VENDOR Korvel)
  # The project has no mail address of its own: .invalid is the top-level
  # domain reserved for a name that can have none.
  set(CPACK_PACKAGE_CONTACT "Korvel developers <korvel@users.invalid>")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interpreter for Sierra AGI adventure games")
  string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Korvel plays adventure games made for Sierra's Adventure Game Interpreter\n"
    "(AGI), in the version 2 and version 3 file layouts: their rooms, animated\n"
    "characters, messages, menus, typed commands, mouse and four-voice music, with\n"
    "saved games. A headless mode drives a game from a script on a virtual clock,\n"
    "for game authors and tests. agi-pack writes a version 3 copy of a version 2\n"
    "game; korvel-make builds a game from text sources, as it built Lantern Hill,\n"
    "the small demo game that comes with Korvel.")
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  # dpkg-shlibdeps names the packages of the libraries the programs link.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # SDL is loaded when the window opens and libzip when a zip game is
  # opened, not linked, so shlibdeps cannot see them (the window draws with
  # SDL_RenderGeometry, new in 2.0.18, and puts the video driver hint back
  # with SDL_ResetHint, new in 2.24; the archive reader calls nothing newer
  # than libzip 1.0).
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.24), libzip4 (>= 1.0)")
  set(CPACK_STRIP_FILES ON)
  include(CPack)
endif()
