#pragma once
// The program's look: one sans-serif face at the sizes the windows are laid out for.
#include <QFont>

inline QFont fonteDoPrograma()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(12);
    return f;
}
