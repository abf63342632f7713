#pragma once
// Reads what the program tests need from an object file: the raw bytes of
// each section and the symbols with their storage classes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace objecttest {

struct Symbol {
    std::string name;
    uint32_t value = 0;
    int16_t section = 0;
    uint8_t storageClass = 0;
};

struct LineNumber {
    uint32_t address = 0;
    uint16_t line = 0;
};

struct Object {
    bool valid = false;
    std::map<std::string, std::vector<uint8_t>> sections;       // initialised sections' bytes
    std::map<std::string, uint32_t> sizes;                      // every section's size
    std::vector<Symbol> symbols;                                // auxiliary entries skipped
    std::map<std::string, std::vector<LineNumber>> lineNumbers; // initialised sections'
};

Object ReadObject(const std::string& bytes);

// "34 12 ..." for comparing section bytes in messages.
std::string HexBytes(const std::vector<uint8_t>& bytes);

} // namespace objecttest
