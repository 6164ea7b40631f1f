#pragma once
// Small pieces the family panels place the same way: a round indicator on the PLC picture
// and an address caption that is sized to its new text.
#include <QColor>
#include <QLabel>
#include <QRect>

#include "leds.h"
#include "trainerpanel.h"

namespace familias {

// Lime when lit, green when dark, unless the family's PLC has other colours.
inline TindLed *led(QWidget *parent, const QString &name, const QRect &geo, const QColor &on = QColor(0x00, 0xff, 0x00),
                    const QColor &off = QColor(0x00, 0x80, 0x00))
{
    auto *l = new TindLed(parent);
    l->setObjectName(name);
    l->setGeometry(geo);
    l->setLedColorOn(on);
    l->setLedColorOff(off);
    return l;
}

inline void ponTexto(const TrainerPanel &panel, const QString &name, const QString &text)
{
    if (QLabel *l = panel.control<QLabel>(name)) {
        l->setText(text);
        l->adjustSize();
    }
}

// Wire colours: olive for the inputs, blue for the outputs, red for the analog signals.
inline const QColor WireIn(0x6b, 0x7d, 0x2a);
inline const QColor WireOut(0x1e, 0x5a, 0xa8);
inline const QColor WireAna(0xc0, 0x39, 0x2b);

} // namespace familias
