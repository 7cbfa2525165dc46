# SPDX-License-Identifier: GPL-3.0-or-later
# Links the installed programs into the bin folder (run by cmake --install).
set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${prefix}/${ZEFIRANO_BIN_FOLDER}")
foreach(program zefirano zefirano-lookup)
  if(EXISTS "${prefix}/${ZEFIRANO_PROGRAM_FOLDER}/${program}")
    file(RELATIVE_PATH target "${prefix}/${ZEFIRANO_BIN_FOLDER}" "${prefix}/${ZEFIRANO_PROGRAM_FOLDER}/${program}")
    message(STATUS "Linking: ${prefix}/${ZEFIRANO_BIN_FOLDER}/${program} -> ${target}")
    file(CREATE_LINK "${target}" "${prefix}/${ZEFIRANO_BIN_FOLDER}/${program}" SYMBOLIC)
  endif()
endforeach()
