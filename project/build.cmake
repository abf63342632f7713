list(APPEND PROJECT_SOURCES
  AsmTool.cpp
  BuildQueue.cpp
  CmdLineTool.cpp
  LinkTool.cpp
  ProjectMSP430Build.cpp)
