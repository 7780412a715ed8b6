# Read by cpack for each generator. The Debian package takes the system's fonts through its
# dependency on fonts-dejavu-core, so it leaves out the "fonts" component, which the tarball
# (for systems that may keep the fonts elsewhere or lack them) carries.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL game)
endif()
