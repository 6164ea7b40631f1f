#pragma once
// Typing into a spin edit as the user does: the spin takes the focus, its whole text is
// selected and replaced key by key, and the typing ends with Enter, or with the focus moving
// on to `next` when one is given.
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QTest>

namespace qboxtest {

// The keys only: the typing has not ended and the spin keeps the focus.
inline void escribe(QAbstractSpinBox *spin, const QString &typed)
{
    spin->setFocus();
    QLineEdit *edit = spin->findChild<QLineEdit *>();
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClicks(edit, typed);
}

inline void teclea(QAbstractSpinBox *spin, const QString &typed, QWidget *next = nullptr)
{
    escribe(spin, typed);
    if (next)
        next->setFocus();
    else
        QTest::keyClick(spin->findChild<QLineEdit *>(), Qt::Key_Return);
}

} // namespace qboxtest
