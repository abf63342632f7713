msp_add_gtest(run_control_tests
  SOURCES RunControl_test.cpp
  LIBS engine project_files path_conversion platform
  THREADS)
