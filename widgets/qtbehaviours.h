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

// A spin edit that takes any whole number typed into it and, when the typing ends (Enter, or
// the focus leaving it), holds it clamped to its minimum and maximum: "25" typed into a
// 0 .. 18 spin gives 18 and "-3" its minimum. QSpinBox refuses each key that would leave the
// range, so "25" would give 2. Every spin edit of the windows is one of these.
class SpinEdit : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString &text, int &pos) const override
    {
        const QValidator::State state = QSpinBox::validate(text, pos);
        if (state != QValidator::Invalid)
            return state;
        const QString n = numero(text);
        const bool sinal = n == QLatin1String("-") || n == QLatin1String("+");
        return sinal || enteiro(n) ? QValidator::Intermediate : QValidator::Invalid;
    }
    void fixup(QString &text) const override
    {
        const QString n = numero(text);
        if (!enteiro(n)) {
            QSpinBox::fixup(text);
            return;
        }
        bool ok = false;
        const qlonglong v = n.toLongLong(&ok);
        // More digits than a long long holds: beyond either end of any range.
        const qlonglong limitado = ok ? std::clamp<qlonglong>(v, minimum(), maximum())
                                      : (n.startsWith(QLatin1Char('-')) ? minimum() : maximum());
        text = prefix() + textFromValue(int(limitado)) + suffix();
    }

private:
    // The typed text without the spin's prefix and suffix.
    QString numero(const QString &text) const
    {
        QStringView t(text);
        if (!prefix().isEmpty() && t.startsWith(prefix()))
            t = t.mid(prefix().size());
        if (!suffix().isEmpty() && t.endsWith(suffix()))
            t.chop(suffix().size());
        return t.trimmed().toString();
    }
    static bool enteiro(const QString &n)
    {
        const qsizetype first = n.startsWith(QLatin1Char('-')) || n.startsWith(QLatin1Char('+')) ? 1 : 0;
        if (n.size() <= first)
            return false;
        for (qsizetype i = first; i < n.size(); ++i)
            if (n[i] < QLatin1Char('0') || n[i] > QLatin1Char('9'))
                return false;
        return true;
    }
};

// Ends the typing in every spin edit under `window`: each takes what its text says, clamped,
// as when the focus leaves it. A menu command leaves the focus where it was, so a window does
// this before it reads its spins.
inline void terminaTecleo(QWidget &window)
{
    for (QAbstractSpinBox *s : window.findChildren<QAbstractSpinBox *>())
        s->interpretText();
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
