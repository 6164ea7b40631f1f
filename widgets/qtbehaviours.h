#pragma once
// The few places where Qt's stock controls differ from what the windows were designed
// around. Windows call these instead of the raw Qt calls, so the rule lives in one place.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace qbox {

// Switching a timer on that already runs keeps its period going (QTimer::start would
// start the period again); switching it off stops it. Works for QTimer and for anything
// with the same isActive(), start() and stop().
template <typename Timer>
void enableTimer(Timer &timer, bool on)
{
    if (!on)
        timer.stop();
    else if (!timer.isActive())
        timer.start();
}

// Sets a combo's item index; an index outside -1 .. count-1 is ignored and the combo keeps
// its item. Returns whether the index was taken.
inline bool setComboIndex(QComboBox &combo, int index)
{
    if (index < -1 || index >= combo.count())
        return false;
    combo.setCurrentIndex(index);
    return true;
}

// A spin edit keeps its value within its minimum and maximum; returns the value it holds.
inline int setSpinValue(QSpinBox &spin, int value)
{
    spin.setValue(std::clamp(value, spin.minimum(), spin.maximum()));
    return spin.value();
}
inline double setSpinValue(QDoubleSpinBox &spin, double value)
{
    spin.setValue(std::clamp(value, spin.minimum(), spin.maximum()));
    return spin.value();
}

// A check box's click handler runs whenever its state changes, by the user or by code
// (setChecked), exactly once per change.
template <typename Handler>
QMetaObject::Connection onClick(QCheckBox &box, QObject *context, Handler handler)
{
    return QObject::connect(&box, &QAbstractButton::toggled, context,
                            [h = std::move(handler)](bool) { h(); });
}

// A read-only edit that shows a plant value on every data tick: the same text again is
// left alone (QLineEdit::setText repaints the edit, and sets its cursor, whatever it held).
inline void showText(QLineEdit &edit, const QString &text)
{
    if (edit.text() != text)
        edit.setText(text);
}

} // namespace qbox
