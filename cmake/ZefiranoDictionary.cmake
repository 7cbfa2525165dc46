# SPDX-License-Identifier: GPL-3.0-or-later
# The default dictionary beside the programs, as they expect it: the team's dictionary
# (data/entries, one file per initial), and, where Debian's FreeDict English-Italian and
# Italian-English dictionaries are installed, the lines FreeDict gives for the headwords the team
# lacks, as far as the reviewed corrections (data/entries/freedict-corrections.txt) keep them.
set(ZEFIRANO_DICTD_FOLDER "/usr/share/dictd" CACHE PATH "Where the FreeDict dictd files are")
set(ZEFIRANO_ENGLISH_ITALIAN "${ZEFIRANO_DICTD_FOLDER}/freedict-eng-ita.index")
set(ZEFIRANO_ITALIAN_ENGLISH "${ZEFIRANO_DICTD_FOLDER}/freedict-ita-eng.index")
set(ZEFIRANO_DICTIONARY "${CMAKE_BINARY_DIR}/bin/dizionari")
if(ZEFIRANO_REQUIRE_FREEDICT AND NOT (EXISTS "${ZEFIRANO_ENGLISH_ITALIAN}" AND EXISTS "${ZEFIRANO_ITALIAN_ENGLISH}"))
  message(FATAL_ERROR "ZEFIRANO_REQUIRE_FREEDICT is on, but ${ZEFIRANO_ENGLISH_ITALIAN} or "
                      "${ZEFIRANO_ITALIAN_ENGLISH} is missing: install dict-freedict-eng-ita and "
                      "dict-freedict-ita-eng, or set ZEFIRANO_DICTD_FOLDER")
endif()
file(GLOB ZEFIRANO_TEAM_FILES ${CMAKE_SOURCE_DIR}/data/entries/[A-Z].txt)
set(ZEFIRANO_CORRECTIONS "${CMAKE_SOURCE_DIR}/data/entries/freedict-corrections.txt")
# A file of the team's dictionary added later takes effect at the next build.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/entries")
set(ZEFIRANO_TEAM_ARGUMENTS "")
foreach(file ${ZEFIRANO_TEAM_FILES})
  list(APPEND ZEFIRANO_TEAM_ARGUMENTS -s ${file})
endforeach()
if(EXISTS "${ZEFIRANO_ENGLISH_ITALIAN}" AND EXISTS "${ZEFIRANO_ITALIAN_ENGLISH}")
  message(STATUS "Default dictionary: the team's, with FreeDict's reviewed lines from "
                 "${ZEFIRANO_DICTD_FOLDER}")
  set(ZEFIRANO_DICTIONARY_SOURCE team+freedict)
  set(ZEFIRANO_FREEDICT_ARGUMENTS -e ${ZEFIRANO_ENGLISH_ITALIAN} -i ${ZEFIRANO_ITALIAN_ENGLISH}
      -c ${ZEFIRANO_CORRECTIONS})
  set(ZEFIRANO_FREEDICT_FILES ${ZEFIRANO_ENGLISH_ITALIAN} ${ZEFIRANO_ITALIAN_ENGLISH}
      ${ZEFIRANO_CORRECTIONS})
else()
  message(STATUS "Default dictionary: the team's alone (FreeDict's dict-freedict-eng-ita and "
                 "dict-freedict-ita-eng are not installed)")
  set(ZEFIRANO_DICTIONARY_SOURCE team)
  set(ZEFIRANO_FREEDICT_ARGUMENTS "")
  set(ZEFIRANO_FREEDICT_FILES "")
endif()
# The counts that put the commoner English headwords first in the Italian-English files: the
# function words of the team's word list (data/entries/words.txt, "closed"), commoner than any
# other, then WordNet's tagged counts where wordnet-base is installed.
set(ZEFIRANO_WORDS_LIST "${CMAKE_SOURCE_DIR}/data/entries/words.txt")
set(ZEFIRANO_FUNCTION_WORDS "${CMAKE_BINARY_DIR}/function-word-counts.txt")
set(ZEFIRANO_FREQUENCY_ARGUMENTS --reverse -f ${ZEFIRANO_FUNCTION_WORDS})
set(ZEFIRANO_FREQUENCY_FILES "")
set(function_words "")
if(EXISTS "${ZEFIRANO_WORDS_LIST}")
  file(STRINGS "${ZEFIRANO_WORDS_LIST}" closed_lines REGEX "\tclosed$")
  foreach(line ${closed_lines})
    string(REGEX REPLACE "\tclosed$" "" word "${line}")
    string(REPLACE " " "_" word "${word}")
    string(APPEND function_words "${word} 1000000\n")
  endforeach()
  list(APPEND ZEFIRANO_FREQUENCY_FILES ${ZEFIRANO_WORDS_LIST})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ZEFIRANO_WORDS_LIST}")
endif()
file(CONFIGURE OUTPUT ${ZEFIRANO_FUNCTION_WORDS} CONTENT "${function_words}" @ONLY)
set(ZEFIRANO_TAGGED_COUNTS "${ZEFIRANO_WORDNET_FOLDER}/cntlist.rev")
if(EXISTS "${ZEFIRANO_TAGGED_COUNTS}")
  list(APPEND ZEFIRANO_FREQUENCY_ARGUMENTS -f ${ZEFIRANO_TAGGED_COUNTS})
  list(APPEND ZEFIRANO_FREQUENCY_FILES ${ZEFIRANO_TAGGED_COUNTS})
endif()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/default-dictionary.stamp
  COMMAND zefirano-import -o ${ZEFIRANO_DICTIONARY} ${ZEFIRANO_FREEDICT_ARGUMENTS}
          ${ZEFIRANO_TEAM_ARGUMENTS} ${ZEFIRANO_FREQUENCY_ARGUMENTS}
          > ${CMAKE_BINARY_DIR}/default-dictionary.log
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/default-dictionary.stamp
  DEPENDS zefirano-import ${ZEFIRANO_TEAM_FILES} ${ZEFIRANO_FREEDICT_FILES}
          ${ZEFIRANO_FREQUENCY_FILES} ${ZEFIRANO_FUNCTION_WORDS}
  COMMENT "Building the default dictionary")
add_custom_target(default_dictionary ALL DEPENDS ${CMAKE_BINARY_DIR}/default-dictionary.stamp)
# What the default dictionary is made of, one word on one line ("team+freedict" or "team"), for
# scripts/run and the tests to read.
file(WRITE ${CMAKE_BINARY_DIR}/default-dictionary.source "${ZEFIRANO_DICTIONARY_SOURCE}\n")
