list(APPEND ENGINE_SOURCES
  Breakpoint.cpp
  BreakpointManager.cpp
  BreakpointRegister.cpp
  BreakpointSourceLine.cpp
  FrameListenerMSP430.cpp)
