# Run by `cmake --install` after everything is copied: writes the list of
# what this install put in place (QS_MANIFEST, below the data directory),
# for `make uninstall`. Paths are as the installed system sees them, without
# DESTDIR; directories end in "/". What an earlier install into the same
# place listed is kept, so installing twice still uninstalls whole.
set(QS_ROOT "$ENV{DESTDIR}")
set(manifest "${CMAKE_INSTALL_PREFIX}/${QS_MANIFEST}")
set(entries "")
if(EXISTS "${QS_ROOT}${manifest}")
  file(STRINGS "${QS_ROOT}${manifest}" entries)
endif()
# CMake lists the files with DESTDIR or without it, depending on its version.
string(LENGTH "${QS_ROOT}" rootLength)
foreach(file ${CMAKE_INSTALL_MANIFEST_FILES})
  string(FIND "${file}" "${QS_ROOT}${CMAKE_INSTALL_PREFIX}/" at)
  if(rootLength GREATER 0 AND at EQUAL 0)
    string(SUBSTRING "${file}" ${rootLength} -1 file)
  endif()
  list(APPEND entries "${file}")
endforeach()
foreach(dir ${QS_MISSING_BEFORE})
  if(IS_DIRECTORY "${QS_ROOT}${dir}")
    list(APPEND entries "${dir}/")
  endif()
endforeach()
list(APPEND entries "${manifest}")
list(REMOVE_DUPLICATES entries)
list(SORT entries)
list(JOIN entries "\n" text)
file(WRITE "${QS_ROOT}${manifest}" "${text}\n")
message(STATUS "Installed: ${manifest}")
