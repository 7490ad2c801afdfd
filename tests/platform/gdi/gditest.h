#pragma once
// What the drawing tests share: a GUI application for fonts and screens,
// images to draw on, and readers of the pixels drawn.

#include <gtest/gtest.h>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/targets.h"

#include <QGuiApplication>
#include <QImage>

#include <utility>
#include <vector>

inline void ensureGuiApplication()
{
    static int argc = 1;
    static char name[] = "test_gdi";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
}

inline bool isInk(const QImage& image, int x, int y) { return image.pixel(x, y) != 0xFFFFFFFFu; }

// The runs of ink along row y: (first x, length) each.
inline std::vector<std::pair<int, int>> inkRuns(const QImage& image, int y)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        if (!isInk(image, x, y)) continue;
        if (!runs.empty() && runs.back().first + runs.back().second == x)
            ++runs.back().second;
        else
            runs.push_back({x, 1});
    }
    return runs;
}

// The bounding box of all ink; empty when nothing was drawn.
inline QRect inkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isInk(image, x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

// Every pixel is either white or exactly `color`: nothing was smoothed.
inline bool onlyWhiteAnd(const QImage& image, QRgb color)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0xFFFFFFFFu && image.pixel(x, y) != (color | 0xFF000000u)) return false;
    return true;
}

class GdiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureGuiApplication(); }
};

inline const Font testFont{"DejaVu Sans", 10.0};
