# The processor list, the processors' memory maps and the interrupt-title
# files, staged into the build's installation tree so that the environment
# runs from a build, and installed into the same tree under the prefix.
set(MSP_DATA_BIN_FILES ProcessorList.cfg ProcessorDefinitions.cfg)
foreach(_msp_data_file IN LISTS MSP_DATA_BIN_FILES)
  configure_file("${CMAKE_CURRENT_SOURCE_DIR}/${_msp_data_file}"
                 "${MSP_STAGE_BIN}/${_msp_data_file}" COPYONLY)
endforeach()

file(GLOB MSP_DATA_INT_FILES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/IntFiles/*.int")
foreach(_msp_data_file IN LISTS MSP_DATA_INT_FILES)
  get_filename_component(_msp_data_name "${_msp_data_file}" NAME)
  configure_file("${_msp_data_file}" "${MSP_STAGE_DIR}/IntFiles/${_msp_data_name}" COPYONLY)
endforeach()

file(GLOB MSP_DATA_INCLUDE_FILES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Include/*")
foreach(_msp_data_file IN LISTS MSP_DATA_INCLUDE_FILES)
  get_filename_component(_msp_data_name "${_msp_data_file}" NAME)
  configure_file("${_msp_data_file}" "${MSP_STAGE_DIR}/Include/${_msp_data_name}" COPYONLY)
endforeach()

install(FILES ${MSP_DATA_BIN_FILES} DESTINATION BIN)
install(FILES ${MSP_DATA_INT_FILES} DESTINATION IntFiles)
install(DIRECTORY DESTINATION Include)
if(MSP_DATA_INCLUDE_FILES)
  install(FILES ${MSP_DATA_INCLUDE_FILES} DESTINATION Include)
endif()
