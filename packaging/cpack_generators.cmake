# Read by cpack for each generator. The Debian package puts the program in /usr/games (the
# "debian" component, with lintian's overrides, which no other install takes) and gets the
# fonts from fonts-dejavu-core, its dependency, so it leaves out the "fonts" component that the
# tarball carries (for systems that keep the fonts elsewhere or lack them).
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL debian game)
endif()
