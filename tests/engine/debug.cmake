msp_add_gtest(debug_tests SOURCES WatchItem_test.cpp DebugInfo_test.cpp ToolchainOutput_test.cpp
              LIBS engine project_files path_conversion platform)
# The black-box test runs the staged tools when they are part of the build.
if(TARGET tormexal AND TARGET grisovan)
  add_dependencies(debug_tests tormexal grisovan)
endif()
