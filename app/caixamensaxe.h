#pragma once
// The program's message boxes, installed at start-up: link/ knows no window.
#include <QString>

class QWidget;
class VarVpuD;

// For Mensaxes::mostra: title = application name, one OK button.
void caixaMensaxe(QWidget *parent, const QString &text);
// A box with a title of its own and one OK button (the VisualPLC link's warnings).
void caixaAviso(const QString &titulo, const QString &texto);
// Installs both: the program's refusals, failures and link reports, and the VisualPLC
// link's warnings.
void instalaCaixas(VarVpuD &vpu);
