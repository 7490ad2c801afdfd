#pragma once
// An up-down control with a buddy edit: attached to a spin box of a dialog
// (shown as its arrows only), each step writes the new number into the
// buddy, and a step starts from the number the buddy shows.

#include <QObject>
#include <QPointer>

class QLineEdit;
class QSpinBox;

class UpDownControl final : public QObject {
public:
    void Attach(QSpinBox& arrows, QLineEdit& buddy);
    // The numbers the arrows step through, min and max included.
    void SetRange(int min, int max);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QSpinBox> arrows_;
    QPointer<QLineEdit> buddy_;
};
