# The processor model: state, listeners, operand decoding and execution.
list(APPEND ENGINE_SOURCES
  ArrayListenerMSP430.cpp
  ListenerMSP430.cpp
  MSP430.cpp
  MSP430_DoubleOperand.cpp
  MSP430_SingleOperand.cpp)
