# Read by cpack for each generator: the .deb installs below /usr, the
# archive holds bin/ and share/ below its own top directory.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
else()
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
endif()
