# `make uninstall`: removes what the install into PREFIX (and DESTDIR, from
# the environment) listed in its manifest, files first, then the
# directories it made, deepest first and only when nothing else is left in
# them.
#   cmake -DPREFIX=/usr/local [-DMANIFEST=share/qsedit/installed-files] -P cmake/uninstall.cmake
if(NOT DEFINED PREFIX)
  set(PREFIX /usr/local)
endif()
if(NOT DEFINED MANIFEST)
  set(MANIFEST share/qsedit/installed-files)
endif()
set(root "$ENV{DESTDIR}")
set(manifest "${root}${PREFIX}/${MANIFEST}")
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR "qsedit is not installed in ${root}${PREFIX} (no ${manifest})")
endif()
file(STRINGS "${manifest}" entries)
set(dirs "")
foreach(entry ${entries})
  if(entry MATCHES "/$")
    list(APPEND dirs "${entry}")
  elseif(EXISTS "${root}${entry}" OR IS_SYMLINK "${root}${entry}")
    message(STATUS "Removing ${root}${entry}")
    file(REMOVE "${root}${entry}")
  endif()
endforeach()
# Deepest first: a longer path sorts after its parent, so reversed order
# puts every directory before the ones that hold it.
list(SORT dirs)
list(REVERSE dirs)
foreach(dir ${dirs})
  file(GLOB left "${root}${dir}*" "${root}${dir}.*")
  if(IS_DIRECTORY "${root}${dir}" AND NOT left)
    message(STATUS "Removing ${root}${dir}")
    file(REMOVE_RECURSE "${root}${dir}")
  endif()
endforeach()
