#pragma once
// A colour button: attached to a push button of a dialog, it paints the
// button as a field of its colour and opens its popup colour well below it
// when clicked. A pick sets the button's colour, repaints it and sends the
// button's window the message WM_COLOURPICKED with the button's control id
// and the colour.

#include <QObject>
#include <QPointer>

#include <memory>

#include "platform/gdi/gditypes.h"
#include "platform/widgets/popupcolourwell.h"
#include "platform/widgets/windowmessage.h"

class QPushButton;

constexpr unsigned WM_COLOURPICKED = WM_USER + 101;

class ColourButton final : public QObject {
public:
    ColourButton();
    ~ColourButton() override;

    // Takes over the painting and clicks of button; id is what a pick reports.
    void Attach(QPushButton& button, int id);
    // The popup the button opens; the button owns it.
    void SetPopup(std::unique_ptr<PopupColourWell> popup);
    PopupColourWell* popup() const { return popup_.get(); }

    COLORREF GetColour() const { return colour_; }
    void SetColour(COLORREF colour);

    // Opens the popup below the button, as a click does.
    void openPopup();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void picked(COLORREF colour);

    QPointer<QPushButton> button_;
    int id_ = 0;
    std::unique_ptr<PopupColourWell> popup_;
    COLORREF colour_ = 0;
};
