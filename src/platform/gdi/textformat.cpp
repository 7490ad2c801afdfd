/*
 * Maps drawText format bits onto Qt text flags and shortens a line to a width with an ending
 * ellipsis. Both treat "&" mnemonics the same way, according to DT_NOPREFIX.
 */
#include "platform/gdi/textformat.h"

#include <QFontMetrics>

int toQtTextFlags(unsigned format)
{
    int flags = 0;
    // DT_CENTER wins over DT_RIGHT when both are set, so a format of 0x3 centres the text.
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    // Vertical centring and bottom alignment count only with DT_SINGLELINE; every other case
    // aligns to the top.
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        flags |= Qt::AlignVCenter;
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    if (format & DT_SINGLELINE) flags |= Qt::TextSingleLine;
    if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    if (format & DT_NOCLIP) flags |= Qt::TextDontClip;
    if (!(format & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;
    return flags;
}

QString textForWidth(const QString& text, unsigned format, int width, const QFontMetrics& metrics)
{
    if (!(format & DT_END_ELLIPSIS)) return text;
    const int mnemonic = (format & DT_NOPREFIX) ? 0 : int(Qt::TextShowMnemonic);
    // The mnemonic flag makes elidedText measure "&x" as the "x" that is drawn.
    return metrics.elidedText(text, Qt::ElideRight, width, mnemonic);
}
