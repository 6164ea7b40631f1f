#include "caixamensaxe.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "mensaxes.h"
#include "varvpud.h"

namespace {
void caixa(QWidget *parent, const QString &titulo, const QString &texto)
{
    QMessageBox box(QMessageBox::NoIcon, titulo, texto, QMessageBox::Ok, parent);
    box.exec();
}
} // namespace

void caixaMensaxe(QWidget *parent, const QString &text) { caixa(parent, QCoreApplication::applicationName(), text); }

void caixaAviso(const QString &titulo, const QString &texto) { caixa(nullptr, titulo, texto); }

void instalaCaixas(VarVpuD &vpu)
{
    Mensaxes::ponPresentador(&caixaMensaxe);
    vpu.ponAviso(&caixaAviso);
}
