/*
 * Cuts a strip into equal-width pixmaps after masking the transparent colour once over the whole
 * strip; a null strip or a width that is not positive leaves the list empty.
 */
#include "platform/widgets/imagelist.h"

#include <QBitmap>

ImageList::ImageList(const QImage& strip, int imageWidth, QColor transparent)
{
    if (strip.isNull() || imageWidth <= 0) return;
    size_ = QSize(imageWidth, strip.height());
    QPixmap all = QPixmap::fromImage(strip);
    all.setMask(all.createMaskFromColor(transparent, Qt::MaskInColor));  // the colour's pixels are transparent
    // A trailing part narrower than imageWidth is dropped: a strip 50 wide gives three images 16
    // wide.
    for (int x = 0; x + imageWidth <= strip.width(); x += imageWidth) images_.push_back(all.copy(x, 0, imageWidth, size_.height()));
}

QPixmap ImageList::image(int index) const
{
    return index >= 0 && index < count() ? images_[static_cast<std::size_t>(index)] : QPixmap();
}
