# Read by cpack for each generator: what each package holds. The .deb carries Debian's copyright file and
# changelog in place of LICENSE, with its files at their places under /; the tarball carries LICENSE and unpacks
# into one folder of its own.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL engine debian)
else()
  set(CPACK_COMPONENTS_ALL engine licence)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
