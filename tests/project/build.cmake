msp_add_gtest(build_tests
  SOURCES BuildQueue_test.cpp ProjectBuild_test.cpp
  LIBS project
  THREADS)
