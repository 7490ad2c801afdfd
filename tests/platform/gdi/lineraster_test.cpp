// Lines written straight into the image against Qt's own: every situation the
// direct path takes must give Qt's pixels, and the situations it cannot take
// must be left to Qt.

#include "gditest.h"
#include "platform/gdi/lineraster.h"

#include <QPaintEngine>

#include <functional>
#include <optional>
#include <random>

namespace {

struct Situation {
    const char* name;
    QImage::Format format;
    QPoint shift;               // the painter's translation
    std::optional<QRect> clip;  // logical
    std::optional<QRect> systemClip;
    Qt::PenCapStyle cap;  // flat: the last pixel left out, as the device context's thin pens do
    int width = 0;        // 0: cosmetic; 1: one pixel under a shift, drawn alike
};

const Situation kSituations[] = {
    {"clipped", QImage::Format_RGB32, {}, QRect(5, 7, 90, 80), {}, Qt::FlatCap},
    {"square caps", QImage::Format_RGB32, {}, QRect(5, 7, 90, 80), {}, Qt::SquareCap},
    {"unclipped", QImage::Format_ARGB32_Premultiplied, {}, {}, {}, Qt::FlatCap},
    {"round caps", QImage::Format_ARGB32_Premultiplied, {}, QRect(0, 0, 60, 100), {}, Qt::RoundCap},
    {"one-pixel pen", QImage::Format_RGB32, QPoint(-3, 4), QRect(2, 2, 100, 80), {}, Qt::SquareCap, 1},
    {"shifted", QImage::Format_ARGB32_Premultiplied, QPoint(13, -6), QRect(-4, 10, 70, 70), {}, Qt::FlatCap},
    {"system clip", QImage::Format_RGB32, QPoint(2, 3), QRect(0, 0, 100, 90), QRect(20, 15, 60, 50), Qt::FlatCap},
};

constexpr QRgb kInk = qRgb(200, 30, 60);

// The segments drawn on a fresh 120 x 100 image, either directly (with what
// is left to Qt drawn by Qt) or each as Qt's lone line.
QImage drawn(const Situation& s, std::span<const SEGMENT> segments, bool direct)
{
    QImage image(120, 100, s.format);
    image.fill(Qt::white);
    if (s.systemClip) image.paintEngine()->setSystemClip(QRegion(*s.systemClip));
    {
        QPainter painter(&image);
        painter.translate(s.shift);
        if (s.clip) painter.setClipRect(*s.clip);
        painter.setPen(QPen(QColor(kInk), s.width, Qt::SolidLine, s.cap));
        if (direct) {
            std::vector<SEGMENT> rest;
            EXPECT_TRUE(drawSegmentsDirect(painter, segments, rest)) << s.name;
            for (const SEGMENT& r : rest) painter.drawLine(toQPoint(r.from), toQPoint(r.to));
        } else {
            for (const SEGMENT& r : segments)
                if (r.from != r.to) painter.drawLine(toQPoint(r.from), toQPoint(r.to));
        }
    }
    if (s.systemClip) image.paintEngine()->setSystemClip(QRegion());
    return image;
}

class LineRasterTest : public ::testing::Test {
protected:
    void SetUp() override { ensureGuiApplication(); }
};

TEST_F(LineRasterTest, EveryShortLineHasQtsPixels)
{
    // Each line alone from a few starts, every direction and slope up to 24
    // pixels, so no line's error hides under another's pixels; starts near
    // the clip's edges cross it.
    for (const Situation& s : kSituations) {
        for (const POINT from : {POINT{50, 45}, POINT{6, 8}, POINT{94, 85}}) {
            for (int dy = -24; dy <= 24; ++dy) {
                for (int dx = -24; dx <= 24; ++dx) {
                    const SEGMENT segment{from, {from.x + dx, from.y + dy}};
                    ASSERT_EQ(drawn(s, {&segment, 1}, true), drawn(s, {&segment, 1}, false))
                        << s.name << ": from " << from.x << "," << from.y << " by " << dx << "," << dy;
                }
            }
        }
    }
}

TEST_F(LineRasterTest, DenseWalksAndFarLinesHaveQtsPixels)
{
    std::mt19937 random(5);
    for (const Situation& s : kSituations) {
        std::vector<SEGMENT> segments;
        POINT p{40, 50};
        for (int k = 0; k < 400; ++k) {
            const POINT q{std::clamp(p.x + int(random() % 9) - 4, -3, 124), std::clamp(p.y + int(random() % 61) - 30, -3, 104)};
            segments.push_back({p, q});
            p = q;
        }
        // Lines reaching far outside are Qt's to cut.
        segments.push_back({{-40000, 20}, {60, 50}});
        segments.push_back({{30, 90}, {30, 32767}});
        segments.push_back({{2147483000, 5}, {10, 5}});
        const QImage direct = drawn(s, segments, true);
        EXPECT_EQ(direct, drawn(s, segments, false)) << s.name;
        EXPECT_FALSE(inkBox(direct).isEmpty()) << s.name;
    }
}

TEST_F(LineRasterTest, LeavesToQtWhatItCannotDrawExactly)
{
    struct Case {
        const char* name;
        QImage::Format format;
        std::function<void(QPainter&)> setUp;
        bool direct;
    };
    const Case cases[] = {
        {"solid one-pixel pen", QImage::Format_ARGB32_Premultiplied, [](QPainter&) {}, true},
        {"cosmetic pen", QImage::Format_RGB32, [](QPainter& p) { p.setPen(QPen(QColor(kInk), 0)); }, true},
        {"dashed pen", QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.setPen(QPen(QColor(kInk), 1, Qt::DashLine)); }, false},
        {"wide pen", QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.setPen(QPen(QColor(kInk), 2)); }, false},
        {"translucent pen", QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.setPen(QColor(200, 30, 60, 128)); }, false},
        {"opacity", QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.setOpacity(0.5); }, false},
        {"antialiased", QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing); }, false},
        {"scaled", QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.scale(2, 2); }, false},
        {"half-pixel shift", QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.translate(0.5, 0); }, false},
        {"composition", QImage::Format_ARGB32_Premultiplied,
         [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Xor); }, false},
        {"clip of two rectangles", QImage::Format_ARGB32_Premultiplied,
         [](QPainter& p) { p.setClipRegion(QRegion(0, 0, 10, 10) + QRegion(20, 20, 10, 10)); }, false},
        {"unpremultiplied image", QImage::Format_ARGB32, [](QPainter&) {}, false},
        {"16-bit image", QImage::Format_RGB16, [](QPainter&) {}, false},
    };
    const SEGMENT segment{{1, 1}, {8, 5}};
    for (const Case& c : cases) {
        QImage image(20, 20, c.format);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QColor(kInk));
        c.setUp(painter);
        std::vector<SEGMENT> rest;
        EXPECT_EQ(drawSegmentsDirect(painter, {&segment, 1}, rest), c.direct) << c.name;
        EXPECT_TRUE(rest.empty()) << c.name;
    }
}

}  // namespace
