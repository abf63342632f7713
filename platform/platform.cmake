list(APPEND PLATFORM_SOURCES
  AsciiCase.cpp
  BinaryIO.cpp
  Format.cpp
  ManualResetEvent.cpp
  MessageHook.cpp
  Path.cpp
  PostTarget.cpp
  Process.cpp
  Scan.cpp
  TextFile.cpp
  TimeFormat.cpp)
