# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package of the installed tree, made by cpack -G DEB; scripts/package makes it from a
# release build configured for /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zefirano)
set(CPACK_PACKAGE_VENDOR "Zefirano developers")
set(CPACK_PACKAGE_CONTACT "Zefirano developers <zefirano@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "English-Italian dictionary for reading English text")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, qt6-wayland, hunspell-en-us, hunspell-en-gb")
if(ZEFIRANO_HOME_PAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${ZEFIRANO_HOME_PAGE}/")
endif()
# The long description; cpack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Zefirano looks English words and phrases up in an English-Italian
dictionary: paste English text into its window, select a word or a phrase
and press F2 to see its Italian equivalents, optionally with every phrase
of the dictionary that contains the selection.
.
The package also holds zefirano-lookup, the same lookup in a terminal,
zefirano-import, which builds a dictionary folder from dictd dictionaries,
and the default dictionary, built from FreeDict's English-Italian and
Italian-English dictionaries.")

# Debian's own copy of the GPL stands in for LICENSE, and a changelog goes with the package.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_SOURCE_DIR}/cmake/DebianStaging.cmake")
set(ZEFIRANO_DEBIAN_CHANGELOG "${CMAKE_BINARY_DIR}/debian/changelog.Debian")
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${ZEFIRANO_RELEASE_DATE}")
set(year ${CMAKE_MATCH_1})
math(EXPR month "${CMAKE_MATCH_2}")
math(EXPR day "${CMAKE_MATCH_3}")
# The weekday of the date (Zeller's congruence, 0 = Saturday), as the changelog's date wants it.
set(y ${year})
set(m ${month})
if(m LESS 3)
  math(EXPR m "${m} + 12")
  math(EXPR y "${y} - 1")
endif()
math(EXPR weekday "(${day} + (13 * (${m} + 1)) / 5 + ${y} % 100 + (${y} % 100) / 4 + (${y} / 100) / 4 + 5 * (${y} / 100)) % 7")
set(weekdays Sat Sun Mon Tue Wed Thu Fri)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET weekdays ${weekday} weekday_name)
math(EXPR month_index "${month} - 1")
list(GET months ${month_index} month_name)
file(WRITE "${ZEFIRANO_DEBIAN_CHANGELOG}"
"zefirano (${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}) unstable; urgency=medium

  * Release ${PROJECT_VERSION}.

 -- ${CPACK_PACKAGE_CONTACT}  ${weekday_name}, ${day} ${month_name} ${year} 12:00:00 +0000
")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/debian/cpack-options.cmake")
file(WRITE "${CPACK_PROJECT_CONFIG_FILE}"
  "set(ZEFIRANO_DEBIAN_CHANGELOG \"${ZEFIRANO_DEBIAN_CHANGELOG}\")\n")

include(CPack)
