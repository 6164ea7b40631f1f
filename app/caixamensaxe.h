#pragma once
// The program's message box for Mensaxes::mostra (title = application name, one OK button),
// installed at start-up through Mensaxes::ponPresentador: link/ knows no window.
#include <QString>

class QWidget;

void caixaMensaxe(QWidget *parent, const QString &text);
