list(APPEND ENGINE_SOURCES WatchItem.cpp ArrayWatchItem.cpp TypedLabel.cpp ArrayTypedLabel.cpp
     DebugLineNumber.cpp ArrayDebugLineNumber.cpp DebugInfo.cpp)
