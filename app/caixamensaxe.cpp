#include "caixamensaxe.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>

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

void caixaAvisoEnlace(QWidget *parent, const std::shared_ptr<Mensaxes::Aviso> &aviso)
{
    if (aviso->rematado)
        return;
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), aviso->texto, QMessageBox::Ok, parent);
    // The box follows the report while it is open: a new text, or closed once it has ended.
    QPointer<QMessageBox> aberta(&box);
    Mensaxes::Aviso *a = aviso.get();
    aviso->cambiou = [aberta, a] {
        if (!aberta)
            return;
        if (a->rematado)
            aberta->accept();
        else
            aberta->setText(a->texto);
    };
    box.exec();
    aviso->cambiou = nullptr;
    if (!aviso->rematado && aviso->pechada)
        aviso->pechada(); // closed by the user
}

void caixaAviso(const QString &titulo, const QString &texto) { caixa(nullptr, titulo, texto); }

void instalaCaixas(VarVpuD &vpu)
{
    Mensaxes::ponPresentador(&caixaMensaxe);
    Mensaxes::ponPresentadorAviso(&caixaAvisoEnlace);
    vpu.ponAviso(&caixaAviso);
}
