msp_add_fuzzer(texthex SOURCES TextHexFuzz.cpp LIBS hex_image platform)
