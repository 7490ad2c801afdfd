#pragma once
// The line-style drop-down list: the line types 0 solid, 1 dashed, 2 dotted,
// 3 dash-dot and 4 dash-dot-dot drawn as lines instead of named. Item i
// carries line type i, so index and line type coincide.

#include "platform/widgets/ownerdrawcombo.h"

class CCBLineStyle final : public OwnerDrawComboBox {
public:
    static constexpr int kLineTypes = 5;

    // Adds the five line types in order and selects the first.
    void Fill();

    int MeasureItem() override;
    void DrawItem(const DRAWITEMSTRUCT& item) override;

private:
    int m_itemHeight = 0;  // pixels, measured once
};
