# SPDX-License-Identifier: GPL-3.0-or-later
# The default dictionary beside the programs, as they expect it: built from Debian's FreeDict
# English-Italian and Italian-English dictionaries where they are installed, otherwise the small
# sample of the project.
set(ZEFIRANO_DICTD_FOLDER "/usr/share/dictd" CACHE PATH "Where the FreeDict dictd files are")
set(ZEFIRANO_ENGLISH_ITALIAN "${ZEFIRANO_DICTD_FOLDER}/freedict-eng-ita.index")
set(ZEFIRANO_ITALIAN_ENGLISH "${ZEFIRANO_DICTD_FOLDER}/freedict-ita-eng.index")
set(ZEFIRANO_DICTIONARY "${CMAKE_BINARY_DIR}/bin/dizionari")
if(ZEFIRANO_REQUIRE_FREEDICT AND NOT (EXISTS "${ZEFIRANO_ENGLISH_ITALIAN}" AND EXISTS "${ZEFIRANO_ITALIAN_ENGLISH}"))
  message(FATAL_ERROR "ZEFIRANO_REQUIRE_FREEDICT is on, but ${ZEFIRANO_ENGLISH_ITALIAN} or "
                      "${ZEFIRANO_ITALIAN_ENGLISH} is missing: install dict-freedict-eng-ita and "
                      "dict-freedict-ita-eng, or set ZEFIRANO_DICTD_FOLDER")
endif()
# The project's own supplement, for the words FreeDict lacks, is merged in when present.
set(ZEFIRANO_SUPPLEMENT "${CMAKE_SOURCE_DIR}/data/supplement/supplemento.txt")
set(ZEFIRANO_SUPPLEMENT_ARGUMENTS "")
set(ZEFIRANO_SUPPLEMENT_FILES "")
if(EXISTS "${ZEFIRANO_SUPPLEMENT}")
  set(ZEFIRANO_SUPPLEMENT_ARGUMENTS -s ${ZEFIRANO_SUPPLEMENT})
  set(ZEFIRANO_SUPPLEMENT_FILES ${ZEFIRANO_SUPPLEMENT})
endif()
if(IS_DIRECTORY "${CMAKE_SOURCE_DIR}/data/supplement")
  # A supplement added later takes effect at the next build.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/supplement")
endif()
if(EXISTS "${ZEFIRANO_ENGLISH_ITALIAN}" AND EXISTS "${ZEFIRANO_ITALIAN_ENGLISH}")
  message(STATUS "Default dictionary: FreeDict, from ${ZEFIRANO_DICTD_FOLDER}")
  set(ZEFIRANO_DICTIONARY_SOURCE freedict)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/default-dictionary.stamp
    COMMAND zefirano-import -o ${ZEFIRANO_DICTIONARY}
            -e ${ZEFIRANO_ENGLISH_ITALIAN} -i ${ZEFIRANO_ITALIAN_ENGLISH}
            ${ZEFIRANO_SUPPLEMENT_ARGUMENTS}
            > ${CMAKE_BINARY_DIR}/default-dictionary.log
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/default-dictionary.stamp
    DEPENDS zefirano-import ${ZEFIRANO_ENGLISH_ITALIAN} ${ZEFIRANO_ITALIAN_ENGLISH}
            ${ZEFIRANO_SUPPLEMENT_FILES}
    COMMENT "Building the default dictionary from FreeDict")
else()
  message(STATUS "Default dictionary: the sample under data/ (FreeDict's dict-freedict-eng-ita "
                 "and dict-freedict-ita-eng are not installed)")
  set(ZEFIRANO_DICTIONARY_SOURCE sample)
  file(GLOB ZEFIRANO_SAMPLE_FILES ${CMAKE_SOURCE_DIR}/data/dizionari/*.txt)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/default-dictionary.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZEFIRANO_DICTIONARY}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data/dizionari ${ZEFIRANO_DICTIONARY}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/default-dictionary.stamp
    DEPENDS ${ZEFIRANO_SAMPLE_FILES}
    COMMENT "Copying the sample dictionary beside the programs")
endif()
add_custom_target(default_dictionary ALL DEPENDS ${CMAKE_BINARY_DIR}/default-dictionary.stamp)
# Which of the two the default dictionary is, one word on one line ("freedict" or "sample"), for
# scripts/run and the tests to read.
file(WRITE ${CMAKE_BINARY_DIR}/default-dictionary.source "${ZEFIRANO_DICTIONARY_SOURCE}\n")
