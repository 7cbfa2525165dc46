# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack on the staged tree before it makes the Debian package: the licence text gives way
# to /usr/share/common-licenses/GPL-3, which the copyright file names, and the changelog is
# added, compressed as Debian wants it.
file(GLOB_RECURSE docs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/zefirano/copyright")
if(NOT docs)
  message(FATAL_ERROR "No share/doc/zefirano/copyright under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
get_filename_component(doc "${docs}" DIRECTORY)
file(REMOVE "${doc}/LICENSE")
file(COPY_FILE "${ZEFIRANO_DEBIAN_CHANGELOG}" "${doc}/changelog.Debian")
execute_process(COMMAND gzip -9nf "${doc}/changelog.Debian" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${doc}/changelog.Debian")
endif()

# As Debian's own packages: the compiler's .comment section goes too (cpack strips the rest).
file(GLOB programs "${doc}/../../../lib/zefirano/*")
foreach(program IN LISTS programs)
  if(NOT IS_SYMLINK "${program}" AND NOT IS_DIRECTORY "${program}")
    execute_process(COMMAND strip --remove-section=.comment "${program}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "strip failed on ${program}")
    endif()
  endif()
endforeach()
