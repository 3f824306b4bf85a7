# Header-only libraries of the build machine for a cross build: each folder is linked into a folder
# of its own, so that nothing else of /usr/include (the C library's headers) can shadow the target's.

function(tlv_host_header_library target folder)
  set(dir "${CMAKE_BINARY_DIR}/host-headers/${folder}")
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "/usr/include/${folder} is missing (scripts/deps installs it)")
  endif()
  file(MAKE_DIRECTORY "${dir}")
  file(CREATE_LINK "/usr/include/${folder}" "${dir}/${folder}" SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${dir}")
endfunction()
