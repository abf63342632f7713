#pragma once
// Feeds source lines to one line assembler and reads back what it made: the
// words of a section, the messages of the run.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/ArrayAsmSection.h"
#include "assembler/Asm430.h"
#include "assembler/AsmContext.h"
#include "assembler/AsmSection.h"
#include "assembler/AssemblerMain.h"
#include "assembler/SourceLine.h"

class AsmHarness {
public:
    explicit AsmHarness(const std::string& listingPath = std::string()) {
        InitGlobals();
        testing::internal::CaptureStderr();
        m_capturing = true;
        m_opened = m_assembler.Open(listingPath);
    }
    ~AsmHarness() { StopCapture(); }
    AsmHarness(const AsmHarness&) = delete;
    AsmHarness& operator=(const AsmHarness&) = delete;

    bool Opened() const { return m_opened; }
    CAsm430& Assembler() { return m_assembler; }
    CAsmContext& Context() { return *m_assembler.GetContext(); }

    // One line as written (a leading tab keeps a mnemonic out of the label
    // field); answers the line assembler's go-on answer
    // (1 go on, 0 stop, as a number so that a test may leave it unread).
    int Line(std::string_view text, bool mainFile = true) {
        CSourceLine line(nullptr, "t.asm");
        line.SetLineNumber(++m_lineNumber);
        line.SetMainFile(mainFile);
        if (ShouldStop(line.SetText(text)))
            return 0;
        return int(m_assembler.AssembleLine(line));
    }
    void Lines(std::initializer_list<std::string_view> texts) {
        for (std::string_view text : texts)
            Line(text);
    }
    // A line listed without being assembled (comments, driver directives).
    void ListOnly(std::string_view text) {
        CSourceLine line(nullptr, "t.asm");
        line.SetLineNumber(++m_lineNumber);
        line.SetMainFile(true);
        static_cast<void>(line.SetText(text));
        m_assembler.ListLine(line);
    }
    bool Resolve() { return m_assembler.ResolveReferences(); }

    CAsmSection& Section(const char* name = ".text") {
        CAsmSection* section = m_assembler.GetSections()->FindByName(name);
        EXPECT_NE(section, nullptr) << name;
        return *section;
    }
    // The words of a section from its base to its SPC.
    std::vector<uint16_t> Words(const char* name = ".text") {
        CAsmSection& section = Section(name);
        std::vector<uint16_t> words;
        for (uint32_t address = section.GetBase(); address + 1 < section.GetSPC(); address += 2) {
            uint16_t word = 0;
            section.GetImage()->GetWord(address, word);
            words.push_back(word);
        }
        return words;
    }
    std::vector<uint8_t> Bytes(const char* name = ".text") {
        CAsmSection& section = Section(name);
        std::vector<uint8_t> bytes;
        for (uint32_t address = section.GetBase(); address < section.GetSPC(); ++address) {
            uint8_t byte = 0;
            section.GetImage()->GetByte(address, byte);
            bytes.push_back(byte);
        }
        return bytes;
    }

    // Everything written to standard error since the last call.
    std::string TakeMessages() {
        if (!m_capturing)
            return std::string();
        std::string text = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        return text;
    }

private:
    void StopCapture() {
        if (m_capturing)
            testing::internal::GetCapturedStderr();
        m_capturing = false;
    }

    CAsm430 m_assembler;
    bool m_opened = false;
    bool m_capturing = false;
    int m_lineNumber = 0;
};
