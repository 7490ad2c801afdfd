#pragma once
// Images of one size cut from a bitmap strip, left to right, with one colour
// of the strip drawn transparent (magenta in the module's bitmaps).

#include <QColor>
#include <QPixmap>

#include <vector>

class ImageList {
public:
    ImageList() = default;
    ImageList(const QImage& strip, int imageWidth, QColor transparent = QColor(255, 0, 255));

    bool empty() const { return images_.empty(); }
    int count() const { return static_cast<int>(images_.size()); }
    QSize imageSize() const { return size_; }
    // The image at index; a null pixmap outside the list.
    QPixmap image(int index) const;

private:
    std::vector<QPixmap> images_;
    QSize size_;
};
