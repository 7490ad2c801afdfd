/*
 * A horizontal header that adds a row of line editors below the section labels and an optional
 * image beside each heading. While the filter bar is shown, editors are created and destroyed to
 * match the section count. They are moved whenever sections resize or the header lays out. The
 * labels keep the base header's height and the editors take the rest. Edits restart a single-shot
 * timer, so the owner's callback runs once after typing pauses, or at once on Enter.
 */
#include "platform/widgets/filterheader.h"

#include <QLineEdit>
#include <QPainter>

#include <algorithm>

FilterHeader::FilterHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSortIndicatorShown(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The timer is single-shot and every edit restarts it, so typing "abc" quickly gives one
    // report, a second after the "c".
    changeTimer_.setSingleShot(true);
    changeTimer_.setInterval(kFilterChangeTimeout);
    connect(&changeTimer_, &QTimer::timeout, this, [this] { reportChange(); });
    connect(this, &QHeaderView::sectionResized, this, [this] { placeEditors(); });
    connect(this, &QHeaderView::sectionCountChanged, this, [this] { makeEditors(); });
}

void FilterHeader::setFilterBarVisible(bool visible)
{
    if (visible == filterBarVisible_) return;
    filterBarVisible_ = visible;
    makeEditors();
    // Layouts then ask sizeHint again, which now includes or leaves out the editors' height.
    updateGeometry();
    // The view lays out its header and viewport for the header's new height
    // at once, not at its next resize.
    emit geometriesChanged();
    viewport()->update();
}

QString FilterHeader::filterText(int section) const
{
    const QLineEdit* editor = filterEditor(section);
    return editor ? editor->text().left(kFilterTextLimit) : QString();
}

QLineEdit* FilterHeader::filterEditor(int section) const
{
    return section >= 0 && section < static_cast<int>(editors_.size()) ? editors_[static_cast<std::size_t>(section)]
                                                                        : nullptr;
}

void FilterHeader::setImages(const ImageList& images)
{
    images_ = images;
    viewport()->update();
}

int FilterHeader::sectionImage(int section) const
{
    return section >= 0 && section < static_cast<int>(sectionImages_.size())
               ? sectionImages_[static_cast<std::size_t>(section)]
               : -1;
}

void FilterHeader::setSectionImage(int section, int image)
{
    if (section < 0 || sectionImage(section) == image) return;
    // Sections without an image hold -1. Setting section 3 on an empty list grows it to four
    // entries (-1, -1, -1, then the image).
    if (section >= static_cast<int>(sectionImages_.size())) sectionImages_.resize(static_cast<std::size_t>(section) + 1, -1);
    sectionImages_[static_cast<std::size_t>(section)] = image;
    updateSection(section);
}

// The base header's height, which covers only the label row; sizeHint below adds the editors.
int FilterHeader::labelHeight() const { return QHeaderView::sizeHint().height(); }

QSize FilterHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    if (filterBarVisible_ && !editors_.empty()) size.rheight() += editors_.front()->sizeHint().height();
    return size;
}

void FilterHeader::renderWhole(QPainter* painter)
{
    // A window's width at a time: each scrolled view of the sections is
    // painted where it lies when not scrolled, until every section is.
    const int shownOffset = offset();
    // The step is at least 1 so a header of zero width still advances. Example: width 300 and
    // length 700 render at offsets 0, 300 and 600. The do loop renders once even with no sections.
    const int step = std::max(1, width());
    int start = 0;
    do {
        setOffset(start);
        render(painter, QPoint(offset(), 0));
        start += step;
    } while (start < length());
    setOffset(shownOffset);
}

void FilterHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // With the filter row shown, labels keep to the top part so they are not painted under the
    // editors.
    const QRect label(rect.left(), rect.top(), rect.width(), filterBarVisible_ ? labelHeight() : rect.height());
    // Qt's section painting leaves the painter clipped to its label text's
    // room (empty where the arrow goes), so it paints on a saved painter.
    painter->save();
    QHeaderView::paintSection(painter, label, logicalIndex);
    painter->restore();
    const QPixmap image = images_.image(sectionImage(logicalIndex));
    if (image.isNull()) return;
    // To the right of the heading's text, as far as the section has room.
    const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    // Example: left 100, margin 4 and text 50 wide give 162. With right 199 and a 16-pixel image
    // the limit is 179, so the image goes at 162; wider text pins it at the right edge over the
    // text.
    const int x = std::min(label.left() + 2 * margin + fontMetrics().horizontalAdvance(text) + margin,
                           label.right() - margin - image.width());
    painter->drawPixmap(x, label.top() + (label.height() - image.height()) / 2, image);
}

void FilterHeader::updateGeometries()
{
    QHeaderView::updateGeometries();
    placeEditors();
}

void FilterHeader::makeEditors()
{
    const int wanted = filterBarVisible_ ? count() : 0;
    while (static_cast<int>(editors_.size()) > wanted) {
        delete editors_.back();
        editors_.pop_back();
    }
    while (static_cast<int>(editors_.size()) < wanted) {
        auto* editor = new QLineEdit(viewport());  // scrolls with the sections
        editor->setMaxLength(kFilterTextLimit);
        connect(editor, &QLineEdit::textEdited, this, [this] { changeTimer_.start(); });
        connect(editor, &QLineEdit::returnPressed, this, [this] { reportChange(); });
        editors_.push_back(editor);
    }
    placeEditors();
}

void FilterHeader::placeEditors()
{
    // Editors fill whatever the header has below the label row, clamped to 0 while the header is
    // shorter.
    const int top = labelHeight();
    const int height = std::max(0, this->height() - top);
    for (std::size_t section = 0; section < editors_.size(); ++section) {
        QLineEdit* editor = editors_[section];
        const int logical = static_cast<int>(section);
        editor->setGeometry(sectionViewportPosition(logical), top, sectionSize(logical), height);
        // A hidden section keeps its editor but hides it, so the vector stays indexed by logical
        // section.
        editor->setVisible(!isSectionHidden(logical));
    }
}

void FilterHeader::reportChange()
{
    // Stopping the timer keeps an Enter press from being reported a second time when the pending
    // pause ends.
    changeTimer_.stop();
    if (filterChanged_) filterChanged_();
}
