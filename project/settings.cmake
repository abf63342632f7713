# Settings profile, installation paths, configuration files, projects and
# their linker command files.
list(APPEND PROJECT_SOURCES
  IniProfile.cpp
  Registry.cpp
  ConfigItem.cpp
  ConfigBlock.cpp
  ConfigSegment.cpp
  AppEnvironment.cpp
  ProjectCmdFile.cpp
  ProjectMSP430.cpp)
