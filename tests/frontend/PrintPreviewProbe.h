#pragma once
// Reads the pages of the next print preview once it has laid them out, then
// closes it; a test starts the probe, then the command that opens the preview.
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QTimer>

struct PreviewPages {
    int current = -1;
    int count = -1;
};

inline void ProbeNextPrintPreview(PreviewPages& pages) {
    QTimer::singleShot(0, [&pages] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        if (auto* preview = dialog->findChild<QPrintPreviewWidget*>()) {
            for (int i = 0; i < 200 && preview->pageCount() == 0; ++i)
                QTest::qWait(25);
            pages.current = preview->currentPage();
            pages.count = preview->pageCount();
        }
        dialog->reject();
    });
}
