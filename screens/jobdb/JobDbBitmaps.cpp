/*
 * Draws the job dialogs' image strips in code and hands them to the bitmap loader on request. Each
 * picture is a function that paints one cell at the origin, and strip lays the cells side by side
 * from left to right, so a picture's place in the list is its image index. The tree strip follows
 * each picture with a selected copy, which gives the plain and selected index pairs that the
 * tree's item images use. install must run before either strip is loaded, and adds the provider at
 * most once.
 */
#include "screens/jobdb/JobDbBitmaps.h"

#include "platform/gui/Bitmap.h"

#include <QPainter>
#include <QPolygon>

#include <functional>
#include <mutex>
#include <vector>

namespace {

using Draw = std::function<void(QPainter&)>;

QImage strip(const std::vector<Draw>& pictures) {
    const int w = JobDbBitmaps::kImageWidth;
    // The strip is kImageWidth times the number of pictures wide; the tree's eight pictures give
    // 168 by 20 pixels. Every pixel starts as the key colour, so whatever a picture leaves
    // unpainted drops out of its image list.
    QImage image(w * static_cast<int>(pictures.size()), JobDbBitmaps::kImageHeight, QImage::Format_RGB32);
    image.fill(plat::toQColor(JobDbBitmaps::kKeyColour));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false); // no blend into the key colour
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // save and restore keep each picture's pen, brush and offset from leaking into the next;
        // the offset puts picture i at x = i * 21.
        p.save();
        p.translate(static_cast<int>(i) * w, 0);
        pictures[i](p);
        p.restore();
    }
    return image;
}

const QColor kOutline(0, 0, 0);
const QColor kPaper(255, 255, 255);
const QColor kFolder(240, 200, 64);
const QColor kSelection(0, 0, 128);

void folder(QPainter& p) {
    p.setPen(kOutline);
    p.setBrush(kFolder.darker(115));
    // The darker back of the folder is drawn first so that the front flap, drawn after it, covers
    // its lower part.
    p.drawPolygon(
        QPolygon({QPoint(2, 5), QPoint(8, 5), QPoint(10, 7), QPoint(18, 7), QPoint(18, 16), QPoint(2, 16)}));
    p.setBrush(kFolder);
    p.drawPolygon(QPolygon({QPoint(2, 16), QPoint(5, 9), QPoint(20, 9), QPoint(18, 16)}));
}

// A sheet with a folded corner and a mark of its kind.
void sheet(QPainter& p, const QColor& mark, const std::function<void(QPainter&)>& drawMark) {
    p.setPen(kOutline);
    p.setBrush(kPaper);
    p.drawPolygon(QPolygon({QPoint(4, 1), QPoint(13, 1), QPoint(17, 5), QPoint(17, 18), QPoint(4, 18)}));
    p.drawPolyline(QPolygon({QPoint(13, 1), QPoint(13, 5), QPoint(17, 5)}));
    // The mark uses one colour for pen and brush, so its lines and filled shapes match.
    p.setPen(mark);
    p.setBrush(mark);
    drawMark(p);
}

void jobFile(QPainter& p) {
    sheet(p, QColor(0, 64, 160), [](QPainter& q) {
        // A small tree: a root and two children.
        q.drawRect(6, 7, 3, 2);
        q.drawRect(10, 11, 3, 2);
        q.drawRect(10, 15, 3, 1);
        q.drawLine(7, 9, 7, 15);
        q.drawLine(7, 12, 9, 12);
        q.drawLine(7, 15, 9, 15);
    });
}

void updateFile(QPainter& p) {
    sheet(p, QColor(0, 128, 0), [](QPainter& q) {
        // An arrow down onto a bar.
        q.drawRect(9, 6, 2, 5);
        q.drawPolygon(QPolygon({QPoint(6, 11), QPoint(14, 11), QPoint(10, 15)}));
        q.drawLine(6, 16, 14, 16);
    });
}

void captureFile(QPainter& p) {
    sheet(p, QColor(160, 0, 0), [](QPainter& q) {
        // A train of packets.
        q.drawPolyline(
            QPolygon({QPoint(5, 13), QPoint(7, 13), QPoint(7, 8), QPoint(9, 8), QPoint(9, 13), QPoint(11, 13),
                      QPoint(11, 8), QPoint(13, 8), QPoint(13, 13), QPoint(16, 13)}));
    });
}

// The selected images are drawn on the selection colour, as a selected item's image is on the device.
Draw selected(const Draw& draw) {
    // The lambda holds its own copy of draw, so the returned picture stays valid after the
    // argument is gone.
    return [draw](QPainter& p) {
        p.fillRect(0, 0, JobDbBitmaps::kImageWidth, JobDbBitmaps::kImageHeight, kSelection);
        draw(p);
    };
}

void location(QPainter& p) {
    // A building with a door and windows.
    p.setPen(kOutline);
    p.setBrush(QColor(200, 120, 80));
    p.drawPolygon(QPolygon({QPoint(2, 9), QPoint(10, 2), QPoint(18, 9)}));
    p.setBrush(QColor(230, 220, 190));
    p.drawRect(4, 9, 12, 9);
    p.setBrush(QColor(90, 60, 30));
    p.drawRect(9, 13, 3, 5);
    p.setBrush(QColor(120, 180, 230));
    p.drawRect(5, 11, 2, 2);
    p.drawRect(13, 11, 2, 2);
}

// A wall jack: a face plate with a socket whose contacts show its wires.
void jack(QPainter& p, const QColor& plate) {
    p.setPen(kOutline);
    p.setBrush(plate);
    p.drawRoundedRect(3, 2, 14, 16, 2, 2);
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(6, 7, 8, 7);
    p.setPen(QColor(230, 190, 0));
    // Four contacts, at x = 7, 9, 11 and 13.
    for (int x = 7; x <= 13; x += 2)
        p.drawLine(x, 8, x, 10);
}

void maskTarget(QPainter& p) {
    jack(p, QColor(235, 235, 225));
}

void listTarget(QPainter& p) {
    // A block of wire terminals.
    p.setPen(kOutline);
    p.setBrush(QColor(225, 225, 235));
    p.drawRect(3, 2, 14, 16);
    const QColor colours[] = {QColor(0, 0, 200), QColor(230, 120, 0), QColor(0, 150, 0), QColor(140, 80, 20)};
    // Each row sits 3 pixels below the last: terminals at y = 4, 7, 10 and 13, each with its wire
    // one pixel lower.
    for (int i = 0; i < 4; ++i) {
        p.setPen(kOutline);
        p.setBrush(colours[i]);
        p.drawRect(5, 4 + i * 3, 2, 2);
        p.setPen(colours[i]);
        p.drawLine(8, 5 + i * 3, 15, 5 + i * 3);
    }
}

void wire(QPainter& p) {
    // A bent pair of wires with bare ends.
    p.setPen(QPen(QColor(0, 0, 200), 2));
    p.drawPolyline(QPolygon({QPoint(2, 6), QPoint(8, 6), QPoint(12, 14), QPoint(17, 14)}));
    p.setPen(QPen(QColor(230, 120, 0), 2));
    p.drawPolyline(QPolygon({QPoint(2, 10), QPoint(7, 10), QPoint(10, 17), QPoint(17, 17)}));
    p.setPen(QPen(QColor(190, 120, 60), 1));
    // The bare ends continue the two strands at their end rows, 14 and 17.
    p.drawLine(18, 14, 19, 14);
    p.drawLine(18, 17, 19, 17);
}

} // namespace

void JobDbBitmaps::install() {
    static std::once_flag once;
    // call_once keeps repeated install calls from adding the provider more than once.
    std::call_once(once, [] {
        plat::Bitmap::addProvider([](int id) -> QImage {
            switch (id) {
            case kFileImages:
                return strip({folder, jobFile, updateFile, captureFile});
            case kTreeImages:
                return strip({location, selected(location), maskTarget, selected(maskTarget), listTarget,
                              selected(listTarget), wire, selected(wire)});
            // Any other id gets a null image.
            default:
                return {};
            }
        });
    });
}
