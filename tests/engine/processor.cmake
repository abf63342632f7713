msp_add_gtest(processor_tests
  SOURCES
    MSP430_State_test.cpp
    MSP430_Execution_test.cpp
    MSP430_Operand_test.cpp
    MSP430_Image_test.cpp
  LIBS engine
  THREADS)
