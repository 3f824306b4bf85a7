# The program's resources: icon 101, the manifest and the version resource, made from
# TilavoTeacher.rc.in. Used by host/ and by the Windows tests, which read them back.
set(_tlv_host_win_dir ${CMAKE_CURRENT_LIST_DIR})

# tlv_add_host_resources(TARGET VERSION BUILD_NUMBER): VERSION is major.minor.patch; the version
# shown is "VERSION+BUILD_NUMBER", the numeric one "major,minor,patch,BUILD_NUMBER".
function(tlv_add_host_resources target version build_number)
  # The version is matched last: its parts are read from CMAKE_MATCH_n below.
  if(NOT build_number MATCHES "^[0-9]+$" OR NOT version MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "Resources need a version x.y.z and a numeric build number, not ${version}+${build_number}")
  endif()
  set(TLV_RC_VERSION_NUMBERS "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3},${build_number}")
  set(TLV_RC_VERSION_TEXT "${version}+${build_number}")
  set(TLV_RC_ICON "${_tlv_host_win_dir}/TilavoTeacher.ico")
  set(manifest "${_tlv_host_win_dir}/TilavoTeacher.manifest")
  if(MSVC)
    # The MSVC linker writes the manifest, from this file only.
    set(TLV_RC_MANIFEST "")
    target_sources(${target} PRIVATE ${manifest})
    target_link_options(${target} PRIVATE /MANIFESTUAC:NO)
  else()
    # 1: the process's manifest; 24: RT_MANIFEST.
    set(TLV_RC_MANIFEST "1 24 \"${manifest}\"")
  endif()
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}.rc")
  configure_file(${_tlv_host_win_dir}/TilavoTeacher.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${TLV_RC_ICON};${manifest}")
  target_sources(${target} PRIVATE ${rc})
endfunction()
