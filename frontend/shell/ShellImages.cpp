/*
 * Paints every picture the shell uses with QPainter, at run time. Draw makes a transparent pixmap
 * of the given size and runs a painting function on it. Small helpers paint the recurring shapes:
 * page, folder, chip, letter, arrow and text lines. The public functions combine these shapes by
 * image kind or index. The helpers leave the pen and brush as they set them, and some pictures
 * rely on that.
 */
#include "frontend/shell/ShellImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <functional>

namespace {

const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kFolder(230, 190, 80);
const QColor kDisk(70, 100, 170);
const QColor kGreen(40, 150, 60);
const QColor kRed(200, 40, 40);
const QColor kBlue(40, 90, 190);
const QColor kChip(60, 60, 70);

// The transparent background lets the pictures sit on any toolbar or tree colour, and with
// antialiasing off, one-pixel lines land exactly on pixels at these small sizes.
QPixmap Draw(int width, int height, const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    paint(painter);
    return pixmap;
}

void Page(QPainter& p, int x, int y, int w, int h) {
    p.setPen(kInk);
    p.setBrush(kPaper);
    // With a one-pixel pen and no antialiasing, the outline covers w + 1 by h + 1 pixels, so
    // Page(p, 3, 1, 9, 12) spans columns 3 to 12.
    p.drawRect(x, y, w, h);
}

void Folder(QPainter& p, bool open) {
    p.setPen(kInk);
    p.setBrush(kFolder);
    // The body, then the tab above its left end; an open folder adds a front face, 20 percent
    // lighter, slanted over the body.
    p.drawRect(1, 4, 13, 9);
    p.drawRect(1, 2, 5, 2);
    if (open) {
        p.setBrush(kFolder.lighter(120));
        p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 13), QPoint(1, 13)}));
    }
}

void Chip(QPainter& p, int size) {
    // Pins are an eighth of the size long and stand on all four sides; at size 16, pin is 2, the
    // body spans pixels 4 to 11, and pins stand at 3, 6, 9 and 12.
    const int pin = size / 8;
    p.setPen(kInk);
    p.setBrush(kChip);
    p.drawRect(pin * 2, pin * 2, size - pin * 4 - 1, size - pin * 4 - 1);
    for (int i = 3; i < size - 3; i += 3) {
        p.drawLine(i, 0, i, pin * 2);
        p.drawLine(i, size - pin * 2 - 1, i, size - 1);
        p.drawLine(0, i, pin * 2, i);
        p.drawLine(size - pin * 2 - 1, i, size - 1, i);
    }
}

void Letter(QPainter& p, const QString& text, const QColor& colour, int width, int height) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // The glyph is the height less three pixels: 12 pixels on a 15-pixel button.
    font.setPixelSize(height - 3);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRect(0, 0, width, height), Qt::AlignCenter, text);
}

void Arrow(QPainter& p, QPoint from, QPoint to, const QColor& colour) {
    p.setPen(QPen(colour, 2));
    p.drawLine(from, to);
    // A unit vector along the arrow; the max keeps a zero-length arrow from dividing by zero.
    const QPointF direction = QPointF(to - from) / std::max(1.0, QLineF(from, to).length());
    const QPointF normal(-direction.y(), direction.x());
    const QPointF tip(to);
    p.setPen(colour);
    p.setBrush(colour);
    // The head has its tip two pixels past to and its base three pixels back and six wide: for (9,
    // 7) to (13, 7) the corners are (15, 7), (10, 10) and (10, 4).
    p.drawPolygon(QPolygonF(
        {tip + direction * 2, tip - direction * 3 + normal * 3, tip - direction * 3 - normal * 3}));
}

void Lines(QPainter& p) {
    p.setPen(kInk);
    // Four short rules at rows 3, 6, 9 and 12 stand for lines of text.
    for (int y = 3; y < 13; y += 3)
        p.drawLine(2, y, 8, y);
}

QPixmap ToolbarPixmap(ToolbarImage image) {
    constexpr int w = 16, h = 15;
    return Draw(w, h, [image](QPainter& p) {
        switch (image) {
        case ToolbarImage::New:
            Page(p, 3, 1, 9, 12);
            break;
        case ToolbarImage::Open:
            Folder(p, true);
            break;
        case ToolbarImage::Save:
            p.setPen(kInk);
            p.setBrush(kDisk);
            p.drawRect(1, 1, 13, 12);
            p.setBrush(kPaper);
            p.drawRect(4, 1, 7, 5);
            p.drawRect(4, 9, 7, 4);
            break;
        case ToolbarImage::Cut:
            p.setPen(QPen(kInk, 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(2, 9, 4, 4);
            p.drawEllipse(9, 9, 4, 4);
            p.drawLine(5, 9, 10, 1);
            p.drawLine(10, 9, 5, 1);
            break;
        case ToolbarImage::Copy:
            Page(p, 1, 1, 8, 9);
            Page(p, 6, 4, 8, 10);
            break;
        case ToolbarImage::Paste:
            p.setPen(kInk);
            p.setBrush(kFolder);
            p.drawRect(1, 2, 10, 12);
            Page(p, 6, 5, 8, 9);
            break;
        case ToolbarImage::Print:
            Page(p, 4, 1, 7, 5);
            // The printer body keeps the ink pen that Page left set; only the brush turns grey.
            p.setBrush(QColor(180, 180, 180));
            p.drawRect(1, 6, 13, 6);
            Page(p, 4, 10, 7, 4);
            break;
        case ToolbarImage::About:
            Letter(p, QStringLiteral("?"), kBlue, w, h);
            break;
        case ToolbarImage::Assemble:
            Page(p, 1, 1, 9, 12);
            Lines(p);
            Arrow(p, QPoint(9, 7), QPoint(13, 7), kBlue);
            break;
        case ToolbarImage::Build:
            Page(p, 1, 1, 6, 8);
            Page(p, 8, 5, 6, 8);
            break;
        case ToolbarImage::RebuildAll:
            Page(p, 1, 1, 6, 8);
            Page(p, 4, 3, 6, 8);
            Page(p, 8, 5, 6, 8);
            break;
        case ToolbarImage::StopBuild:
        // Both stop buttons share the red square.
        case ToolbarImage::StopDebugging:
            p.setPen(kInk);
            p.setBrush(kRed);
            p.drawRect(3, 3, 9, 9);
            break;
        case ToolbarImage::StepInto:
            Lines(p);
            Arrow(p, QPoint(13, 1), QPoint(13, 11), kBlue);
            break;
        case ToolbarImage::StepOver:
            Lines(p);
            p.setPen(QPen(kBlue, 2));
            // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock, so
            // this draws the upper half circle over the lines.
            p.drawArc(4, 1, 10, 10, 0, 180 * 16);
            Arrow(p, QPoint(14, 6), QPoint(14, 11), kBlue);
            break;
        case ToolbarImage::StepOut:
            Lines(p);
            Arrow(p, QPoint(13, 12), QPoint(13, 2), kBlue);
            break;
        case ToolbarImage::RunToCursor:
            Lines(p);
            p.setPen(kInk);
            p.drawLine(11, 2, 11, 12);
            Arrow(p, QPoint(2, 13), QPoint(9, 13), kGreen);
            break;
        case ToolbarImage::Reset:
            p.setPen(QPen(kBlue, 2));
            p.setBrush(Qt::NoBrush);
            // A 300-degree arc starting at 60 degrees leaves a gap at the upper right, where the
            // arrow head sits.
            p.drawArc(3, 2, 10, 10, 60 * 16, 300 * 16);
            Arrow(p, QPoint(10, 2), QPoint(13, 3), kBlue);
            break;
        case ToolbarImage::Go:
            p.setPen(kInk);
            p.setBrush(kGreen);
            p.drawPolygon(QPolygon({QPoint(4, 2), QPoint(13, 7), QPoint(4, 12)}));
            break;
        case ToolbarImage::Interrupt:
            p.setPen(kInk);
            p.setBrush(QColor(240, 200, 40));
            p.drawPolygon(QPolygon({QPoint(9, 1), QPoint(3, 8), QPoint(7, 8), QPoint(5, 14),
                                    QPoint(12, 6), QPoint(8, 6)}));
            break;
        }
    });
}

} // namespace

QIcon ToolbarIcon(ToolbarImage image) {
    return QIcon(ToolbarPixmap(image));
}

QIcon TabImage(int index) {
    return QIcon(Draw(16, 16, [index](QPainter& p) {
        switch (index) {
        case 0: // project
            Folder(p, false);
            break;
        case 3: // registers and memory
            Chip(p, 16);
            break;
        case 5: // watch
            p.setPen(kInk);
            p.setBrush(kPaper);
            p.drawEllipse(1, 4, 6, 6);
            p.drawEllipse(9, 4, 6, 6);
            p.drawLine(7, 7, 9, 7);
            break;
        case 6: // output
            Page(p, 1, 1, 13, 13);
            Lines(p);
            break;
        // Indices without a picture of their own, such as 1, 2 and 4, get a plain page.
        default:
            Page(p, 3, 1, 9, 13);
            break;
        }
    }));
}

QIcon TreeImage(int index) {
    return QIcon(Draw(16, 16, [index](QPainter& p) {
        switch (index) {
        case 0: // project
            Folder(p, false);
            p.setPen(kRed);
            p.drawLine(4, 8, 11, 8);
            break;
        case 1: // file
            Page(p, 3, 1, 9, 13);
            Lines(p);
            break;
        case 2: // closed folder
            Folder(p, false);
            break;
        case 3: // open folder
            Folder(p, true);
            break;
        case 4: // processor
        // The processor and any unknown index share the chip.
        default:
            Chip(p, 16);
            break;
        }
    }));
}

QIcon ApplicationIcon() {
    QIcon icon;
    // Three drawn sizes let QIcon choose a fitting one rather than scale a single image; Chip
    // scales its body and pins with the size.
    for (int size : {16, 32, 48})
        icon.addPixmap(Draw(size, size, [size](QPainter& p) { Chip(p, size); }));
    return icon;
}

QPixmap AboutPicture() {
    return Draw(48, 48, [](QPainter& p) { Chip(p, 48); });
}
