# How the project's shared libraries are linked.

# Calls and vtable entries from a library to its own functions are bound when it is linked, not
# looked up by name each time the program starts (as Qt's own libraries are). Executables that
# link it must be position independent, which the project's are.
function(tlv_bind_functions_locally target)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
  endif()
endfunction()
