# SPDX-License-Identifier: GPL-3.0-or-later
# What cmake --install puts where, under the prefix P:
#   P/lib/zefirano/{zefirano,zefirano-lookup,zefirano-import}  the programs
#   P/lib/zefirano/zefirano-window                              the window, started by zefirano
#   P/lib/zefirano/dizionari -> ../../share/zefirano/dizionari  so they find it beside them
#   P/share/zefirano/dizionari/                                 the default dictionary
#   P/bin/{zefirano,zefirano-lookup,zefirano-import}           relative links to the programs
#   P/share/man/man1/*.1.gz, P/share/doc/zefirano/{copyright,LICENSE}
#   P/share/applications, P/share/metainfo, P/share/icons/hicolor  the desktop application
# Every link is relative, so the installed tree can be moved or staged with DESTDIR, and every
# link is installed as a file of its own, so it is listed in install_manifest.txt.
include(GNUInstallDirs)

set(ZEFIRANO_PROGRAM_FOLDER "lib/zefirano" CACHE STRING
    "Where the programs and the link to their dictionary go, relative to the prefix")
set(ZEFIRANO_DATA_FOLDER "${CMAKE_INSTALL_DATADIR}/zefirano")
set(ZEFIRANO_DOC_FOLDER "${CMAKE_INSTALL_DATADIR}/doc/zefirano")
option(ZEFIRANO_INSTALL_LICENSE "Install the licence text LICENSE beside the copyright file" ON)
foreach(folder ZEFIRANO_PROGRAM_FOLDER ZEFIRANO_DATA_FOLDER CMAKE_INSTALL_BINDIR)
  if(IS_ABSOLUTE "${${folder}}")
    message(FATAL_ERROR "${folder} must be relative to the prefix (it is ${${folder}})")
  endif()
endforeach()

set(ZEFIRANO_PROGRAMS zefirano-lookup zefirano-import)
if(ZEFIRANO_BUILD_APP)
  list(APPEND ZEFIRANO_PROGRAMS zefirano)
endif()

# The links, made once here and installed as they are.
set(links "${CMAKE_BINARY_DIR}/install-links")
file(REMOVE_RECURSE "${links}")
file(MAKE_DIRECTORY "${links}/bin" "${links}/programs")
foreach(program IN LISTS ZEFIRANO_PROGRAMS)
  file(RELATIVE_PATH target "/P/${CMAKE_INSTALL_BINDIR}" "/P/${ZEFIRANO_PROGRAM_FOLDER}/${program}")
  file(CREATE_LINK "${target}" "${links}/bin/${program}" SYMBOLIC)
endforeach()
file(RELATIVE_PATH target "/P/${ZEFIRANO_PROGRAM_FOLDER}" "/P/${ZEFIRANO_DATA_FOLDER}/dizionari")
file(CREATE_LINK "${target}" "${links}/programs/dizionari" SYMBOLIC)

install(TARGETS ${ZEFIRANO_PROGRAMS} DESTINATION ${ZEFIRANO_PROGRAM_FOLDER})
# The window program, which zefirano starts from beside itself; no link in bin.
if(ZEFIRANO_BUILD_APP)
  install(TARGETS zefirano-window DESTINATION ${ZEFIRANO_PROGRAM_FOLDER})
endif()
list(TRANSFORM ZEFIRANO_PROGRAMS PREPEND "${links}/bin/" OUTPUT_VARIABLE program_links)
install(FILES ${program_links} DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${ZEFIRANO_DICTIONARY}/" DESTINATION "${ZEFIRANO_DATA_FOLDER}/dizionari")
# An older install put the dictionary itself where the link now goes: a link cannot replace it.
install(CODE "set(old \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ZEFIRANO_PROGRAM_FOLDER}/dizionari\")
if(IS_DIRECTORY \"\${old}\" AND NOT IS_SYMLINK \"\${old}\")
  message(STATUS \"Removing the dictionary of an older install: \${old}\")
  file(REMOVE_RECURSE \"\${old}\")
endif()")
install(FILES "${links}/programs/dizionari" DESTINATION ${ZEFIRANO_PROGRAM_FOLDER})

# Licence and credits. Debian keeps one copy of the GPL for every package, which the man pages
# then name.
set(ZEFIRANO_FULL_DOC_FOLDER "${CMAKE_INSTALL_PREFIX}/${ZEFIRANO_DOC_FOLDER}")
install(FILES data/copyright DESTINATION ${ZEFIRANO_DOC_FOLDER})
if(ZEFIRANO_INSTALL_LICENSE)
  install(FILES LICENSE DESTINATION ${ZEFIRANO_DOC_FOLDER})
  set(ZEFIRANO_LICENSE_TEXT "${ZEFIRANO_FULL_DOC_FOLDER}/LICENSE")
else()
  set(ZEFIRANO_LICENSE_TEXT "/usr/share/common-licenses/GPL-3")
endif()

# Man pages, with the version and its date, compressed as distributions install them.
find_program(GZIP gzip REQUIRED)
file(GLOB man_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/man/*.1")
set(ZEFIRANO_MAN_PAGES "")
set(compressed_pages "")
foreach(source IN LISTS man_sources)
  get_filename_component(page "${source}" NAME)
  configure_file("${source}" "${CMAKE_BINARY_DIR}/man/${page}" @ONLY)
  list(APPEND ZEFIRANO_MAN_PAGES "${CMAKE_BINARY_DIR}/man/${page}")
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/man/gz/${page}.gz"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_BINARY_DIR}/man/${page}" "${CMAKE_BINARY_DIR}/man/gz/${page}"
    COMMAND ${GZIP} -9nf "${CMAKE_BINARY_DIR}/man/gz/${page}"
    DEPENDS "${CMAKE_BINARY_DIR}/man/${page}"
    COMMENT "Compressing the man page ${page}")
  list(APPEND compressed_pages "${CMAKE_BINARY_DIR}/man/gz/${page}.gz")
endforeach()
add_custom_target(man_pages ALL DEPENDS ${compressed_pages})
install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The desktop application: its entry, its AppStream metainfo and its icons under one id.
if(ZEFIRANO_BUILD_APP)
  set(ZEFIRANO_DESKTOP_FILE "${CMAKE_BINARY_DIR}/share/applications/${ZEFIRANO_APP_ID}.desktop")
  set(ZEFIRANO_METAINFO_FILE "${CMAKE_BINARY_DIR}/share/metainfo/${ZEFIRANO_APP_ID}.metainfo.xml")
  configure_file(data/zefirano.desktop "${ZEFIRANO_DESKTOP_FILE}" @ONLY)
  configure_file(data/zefirano.metainfo.xml.in "${ZEFIRANO_METAINFO_FILE}" @ONLY)
  install(FILES "${ZEFIRANO_DESKTOP_FILE}" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES "${ZEFIRANO_METAINFO_FILE}" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(DIRECTORY "${ZEFIRANO_ICON_FOLDER}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()
