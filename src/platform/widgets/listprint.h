#pragma once
// Printing a report list as it shows on the screen: its rows scaled so that a
// row plus twelve average characters fills the printable width, its heading
// painted by itself at the top of every page, below it as many rows as fit.
// Each row gets its image and the texts of its columns as the list shows
// them, aligned as the columns align them; text colours, grid lines and the
// selection are not printed.

#include "platform/gdi/devicecontext.h"

class CFilterListCtrl;

// What a print job measured on the screen: the average character width of
// the list window's default font (a), the height of a row (r), and the rows
// on one page.
struct ListPrintMetrics {
    int a = 0;
    int r = 0;
    int rowsPerPage = 0;
};

// The rows on a page printableHeight device pixels high: as many rows of
// rowHeight screen pixels as fit (a row's whole screen height scaled by the
// resolutions, in whole pixels), less eight rows for the margins and the
// heading, and at least one.
int listRowsPerPage(int printableHeight, int rowHeight, int deviceDpiY, int screenDpiY);

class ListPrint {
public:
    explicit ListPrint(const CFilterListCtrl& list) : list_(list) {}

    // Maps dc for the pages and measures them; false, leaving dc alone, when
    // the list has no items.
    bool preparePages(DeviceContext& dc);
    const ListPrintMetrics& metrics() const { return metrics_; }
    // Prints page (from 1): left a margin of eight average characters, on top
    // one of four rows, then the heading and the page's rows right below it.
    // Returns whether it held the last item.
    bool printPage(DeviceContext& dc, int page);

private:
    void printRow(DeviceContext& dc, int item);

    const CFilterListCtrl& list_;
    int items_ = 0;
    ListPrintMetrics metrics_;
};
