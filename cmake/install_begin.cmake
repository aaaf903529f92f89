# Run by `cmake --install` before anything is copied: notes which of the
# directories the install writes into do not exist yet, so that uninstall
# removes the directories the install made and no others. QS_INSTALL_DIRS
# (set by the caller) are the target directories relative to the prefix.
set(QS_ROOT "$ENV{DESTDIR}")
set(QS_MISSING_BEFORE "")
foreach(rel ${QS_INSTALL_DIRS})
  set(dir "${CMAKE_INSTALL_PREFIX}/${rel}")
  while(NOT dir STREQUAL "/" AND NOT dir STREQUAL "")
    if(NOT IS_DIRECTORY "${QS_ROOT}${dir}")
      list(APPEND QS_MISSING_BEFORE "${dir}")
    endif()
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES QS_MISSING_BEFORE)
