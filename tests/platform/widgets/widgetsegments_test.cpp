// Segments drawn in a widget's paint event: on the window's backing store and
// through QWidget::grab, a child widget away from its window's corner gets the
// same pixels from one drawSegments call as from a lineTo for each segment.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QWidget>

#include <random>

#include "platform/gdi/devicecontext.h"
#include "support/qtapplication.h"

namespace {

// Paints one list of segments either with a single drawSegments call or with a moveTo and lineTo
// for each segment, depending on batch.
class SegmentsWidget : public QWidget {
public:
    SegmentsWidget(QWidget* parent, std::vector<SEGMENT> segments, bool batch)
        : QWidget(parent), segments_(std::move(segments)), batch_(batch)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        DeviceContext dc(painter);
        dc.fillRect(RECT{0, 0, width(), height()}, Brush{BS_SOLID, RGB(255, 255, 255)});
        // The clip is inset unevenly from each edge, so clipping at all four sides is part of what
        // both ways must draw alike.
        dc.intersectClipRect(4, 3, width() - 6, height() - 2);
        dc.selectPen(Pen{PS_SOLID, 0, RGB(0, 90, 200)});
        if (batch_) {
            dc.drawSegments(segments_);
            return;
        }
        for (const SEGMENT& s : segments_) {
            dc.moveTo(s.from.x, s.from.y);
            dc.lineTo(s.to.x, s.to.y);
        }
    }

private:
    std::vector<SEGMENT> segments_;
    bool batch_;
};

TEST(WidgetSegments, BatchAndSingleLinesPaintTheSamePixelsOnScreenAndInAGrab)
{
    ensureQtApplication<QApplication>();
    // The fixed seed repeats the same walk on each run; steps of -4..4 in x and -20..20 in y,
    // clamped to -5..125 and -5..95, run past the child's 120 by 90 area and across the clip.
    std::mt19937 random(9);
    std::vector<SEGMENT> segments;
    POINT p{60, 45};
    for (int k = 0; k < 300; ++k) {
        const POINT q{std::clamp(p.x + int(random() % 9) - 4, -5, 125), std::clamp(p.y + int(random() % 41) - 20, -5, 95)};
        segments.push_back({p, q});
        p = q;
    }
    // Window 0 uses single lines and window 1 the batch, each with the child placed at (37, 23),
    // away from the window's corner.
    QWidget windows[2];
    for (int mode = 0; mode < 2; ++mode) {
        windows[mode].resize(200, 150);
        auto* child = new SegmentsWidget(&windows[mode], segments, mode == 1);
        child->setGeometry(37, 23, 120, 90);
        windows[mode].show();
        QCoreApplication::processEvents();
        windows[mode].repaint();
    }
    const QImage grabbed = windows[1].grab().toImage();
    EXPECT_EQ(grabbed, windows[0].grab().toImage());
    QScreen* screen = QGuiApplication::primaryScreen();
    // grabWindow reads what the screen shows, while grab repaints into an image; both have to
    // agree.
    const QImage shown = screen->grabWindow(windows[1].winId()).toImage();
    EXPECT_EQ(shown, screen->grabWindow(windows[0].winId()).toImage());
    // Both show the curve inside the child.
    int ink = 0;
    for (int y = 0; y < grabbed.height(); ++y)
        for (int x = 0; x < grabbed.width(); ++x) ink += grabbed.pixel(x, y) == qRgb(0, 90, 200);
    // More than 300 pixels of the pen colour make sure the two images do not match only because
    // both are blank.
    EXPECT_GT(ink, 300);
    // Only the child's area is compared between the screen and the grab.
    EXPECT_EQ(shown.copy(37, 23, 120, 90), grabbed.copy(37, 23, 120, 90));
}

}  // namespace
