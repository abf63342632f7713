// The source editor's speed: a typed character with the repaint of both
// panes of a 10,000-line document, opening a 1 MB source, and pasting and
// deleting large texts (which should grow linearly with their size).
#include "frontend/editor/SourceDoc.h"
#include "frontend/editor/SourceView.h"
#include "tests/frontend/OffscreenDriver.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// One line of a typical source, numbered so that lines differ.
std::string SourceLine(int i) {
    return "label" + std::to_string(i) + ":\tMOV.W\t#0x" + std::to_string(i % 10000) + ",R" +
           std::to_string(4 + i % 12) + "\t; comment " + std::to_string(i);
}

std::string SourceText(std::size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) {
        text += SourceLine(i);
        text += '\n';
    }
    return text;
}

std::shared_ptr<CSourceDoc> DocumentOf(int lines) {
    auto doc = std::make_shared<CSourceDoc>();
    (void)doc->OnNewDocument();
    std::string text;
    for (int i = 0; i < lines; ++i) {
        if (i > 0)
            text += '\n';
        text += SourceLine(i);
    }
    CSourceGlyph end;
    doc->InsertText(CSourceGlyph(0, 0), text, end);
    doc->SetModifiedFlag(false);
    return doc;
}

// Two panes of one document, as a split source window shows them.
struct TwoPanes {
    explicit TwoPanes(const std::shared_ptr<CSourceDoc>& doc)
        : upper(host.Add<CSourceView>(doc)), lower(host.Add<CSourceView>(doc)) {
        host.Show();
    }
    void Repaint() {
        upper->viewport()->repaint();
        lower->viewport()->repaint();
    }
    offscreen::StackedHost host{900, 1000};
    CSourceView* upper;
    CSourceView* lower;
};

void BM_TypeCharacterAndRepaintBothPanes(benchmark::State& state) {
    TwoPanes panes(DocumentOf(10000));
    panes.upper->MoveCaretTo(5000, 10);
    panes.lower->MoveCaretTo(5010, 0);
    panes.upper->setFocus();
    int typed = 0;
    for (auto _ : state) {
        // A character and then Backspace, so that the line stays as long.
        const bool back = (typed++ & 1) != 0;
        offscreen::PressKey(*panes.upper, back ? 0 : 'a');
        panes.Repaint();
    }
}
BENCHMARK(BM_TypeCharacterAndRepaintBothPanes)->Unit(benchmark::kMicrosecond);

void BM_OpenOneMegabyteSource(benchmark::State& state) {
    const std::string path = "/tmp/editor-bench-" + std::to_string(getpid()) + ".asm";
    const std::string text = SourceText(1 << 20);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
        std::fclose(file) != 0)
        std::abort();
    for (auto _ : state) {
        CSourceDoc doc;
        if (!doc.OnOpenDocument(path))
            std::abort();
        benchmark::DoNotOptimize(doc.GetLineCount());
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_OpenOneMegabyteSource)->Unit(benchmark::kMillisecond);

// Pastes the clipboard into the middle of a 10,000-line document, then
// selects what was pasted and deletes it.
void BM_PasteAndDelete(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0));
    TwoPanes panes(DocumentOf(10000));
    offscreen::SetClipboardText(SourceText(bytes));
    panes.upper->setFocus();
    for (auto _ : state) {
        panes.upper->MoveCaretTo(5000, 3);
        panes.upper->DoCommand(CSourceView::Command::Paste);
        const CSourceGlyph end = panes.upper->GetCaret();
        // What deleting the selected paste does: one range deletion, then the repaint.
        panes.upper->GetDocument()->Delete(CSourceGlyph(5000, 3), end);
        panes.upper->GetDocument()->UpdateAllViews();
        panes.Repaint();
    }
    state.SetComplexityN(static_cast<int64_t>(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_PasteAndDelete)
    ->RangeMultiplier(2)
    ->Range(1 << 17, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv) {
    return offscreen::RunBenchmarks(argc, argv);
}
