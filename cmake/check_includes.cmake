# Refuses an include that climbs out of its directory with "..": the layer
# include directories only hold a layer's own headers and those below it,
# and a relative path would get round that.
file(GLOB_RECURSE sources ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
set(bad "")
foreach(f ${sources})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.")
  foreach(l ${lines})
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
    list(APPEND bad "${rel}: ${l}")
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " shown)
  message(FATAL_ERROR "includes that climb out of their layer:\n  ${shown}")
endif()
