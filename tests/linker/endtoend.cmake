# The tool chain end to end: runs tormexal and grisovan, then loads and runs
# their result in the engine.
msp_add_gtest(endtoend_tests
  SOURCES EndToEnd_test.cpp
  LIBS engine project_files path_conversion platform)
foreach(_msp_tool grisovan tormexal)
  if(TARGET ${_msp_tool})
    add_dependencies(endtoend_tests ${_msp_tool})
  endif()
endforeach()
