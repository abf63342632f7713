msp_add_gtest(build_tests
  SOURCES BuildQueue_test.cpp ProjectBuild_test.cpp
  LIBS project
  THREADS)
# The project build tests run the real tools.
add_dependencies(build_tests tormexal grisovan)
