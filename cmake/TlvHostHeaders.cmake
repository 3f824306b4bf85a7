# Header-only libraries of the build machine for a cross build: each folder (or single header) is
# linked into a folder of its own, so that nothing else of /usr/include (the C library's headers) can
# shadow the target's.

function(tlv_host_header_library target name)
  set(dir "${CMAKE_BINARY_DIR}/host-headers/${name}")
  if(NOT EXISTS "/usr/include/${name}")
    message(FATAL_ERROR "/usr/include/${name} is missing (scripts/deps installs it)")
  endif()
  file(MAKE_DIRECTORY "${dir}")
  file(CREATE_LINK "/usr/include/${name}" "${dir}/${name}" SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${dir}")
endfunction()
