list(APPEND HEX_IMAGE_SOURCES HexBlock.cpp ArrayHexBlock.cpp HexImageFile.cpp TextHexFile.cpp)
