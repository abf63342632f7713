msp_add_gtest(settings_tests
  SOURCES
    AppEnvironment_test.cpp
    ConfigGrammar_test.cpp
    ProjectCmdFile_test.cpp
    ProjectMSP430_test.cpp
  LIBS project)
