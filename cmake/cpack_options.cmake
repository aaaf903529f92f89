# Read by cpack for each generator: the .deb installs below /usr, the
# archive holds bin/ and share/ below its own top directory.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
else()
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
endif()

# What the package holds is built first, and nothing else (the pre-install
# step is switched off: it would build every target, one job at a time),
# with CMAKE_BUILD_PARALLEL_LEVEL jobs when it is set, else one per core.
if(NOT DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  cmake_host_system_information(RESULT QS_CORES QUERY NUMBER_OF_LOGICAL_CORES)
  set(ENV{CMAKE_BUILD_PARALLEL_LEVEL} ${QS_CORES})
endif()
execute_process(COMMAND "${CPACK_QS_CMAKE}" --build "${CPACK_QS_BUILD_DIR}" --target qsedit
                RESULT_VARIABLE QS_BUILT)
if(NOT QS_BUILT EQUAL 0)
  message(FATAL_ERROR "the program could not be built for the package")
endif()
