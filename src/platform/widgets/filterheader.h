#pragma once
// The heading of a report list: a label per column, optionally with an image
// to the right of its text (the sort arrows), and a filter row below the
// labels where the user types a text per column. A change of a filter text is
// reported once the user pauses (one second, as the platform's filter bars
// wait) or presses Enter.

#include <QHeaderView>
#include <QTimer>

#include <functional>
#include <vector>

#include "platform/widgets/imagelist.h"

class QLineEdit;

class FilterHeader : public QHeaderView {
public:
    static constexpr int kFilterTextLimit = 256;
    static constexpr int kFilterChangeTimeout = 1000;  // ms after the last key

    explicit FilterHeader(QWidget* parent);

    bool filterBarVisible() const { return filterBarVisible_; }
    void setFilterBarVisible(bool visible);
    // The filter text of a section, at most kFilterTextLimit characters; empty without one.
    QString filterText(int section) const;
    // The editor of a section's filter text (null for a section without one).
    QLineEdit* filterEditor(int section) const;
    // Called when the user changed a filter text.
    void setFilterChanged(std::function<void()> changed) { filterChanged_ = std::move(changed); }

    // Images to show beside the headings; a section shows none until given an index.
    void setImages(const ImageList& images);
    // The image a section shows, or -1 for none.
    int sectionImage(int section) const;
    // Changes the section only when its image changes.
    void setSectionImage(int section, int image);

    QSize sizeHint() const override;
    // Paints every section with painter where it lies when the heading is
    // not scrolled, also those outside the window (a printed page's heading
    // above rows printed whole); the heading then shows as before.
    void renderWhole(QPainter* painter);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void updateGeometries() override;

private:
    int labelHeight() const;
    void makeEditors();
    void placeEditors();
    void reportChange();

    bool filterBarVisible_ = false;
    std::vector<QLineEdit*> editors_;
    std::function<void()> filterChanged_;
    QTimer changeTimer_;
    ImageList images_;
    std::vector<int> sectionImages_;
};
