#include "tiposimu.h"

#include "link/mensaxes.h"
#include "widgets/imaxe.h"
#include "widgets/panels.h"

#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace {
// The families in the order of their codes (0..7).
const char *const modelos[] = {"Codesys ControlWin", "Omron",           "Schneider",     "Schneider M221 (Sim.)",
                               "Siemens S7 1200",    "Siemens S7 300", "Siemens LOGO!", "VisualPLC"};
} // namespace

Tfrm_tiposimu::Tfrm_tiposimu(QWidget *owner, ImaxeES &io, std::vector<FiestraPanel> paneis)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), io_(io), paneis_(std::move(paneis))
{
    setObjectName(QStringLiteral("frm_tiposimu"));
    setFixedSize(328, 305);
    auto *fondo = new TImage(QStringLiteral(":/pictures/app/configuracion_fondo.svg"), this);
    fondo->setObjectName(QStringLiteral("Image1"));
    fondo->setGeometry(0, 0, 328, 305);

    Rg_Simulador = new TRadioGroup(this);
    Rg_Simulador->setObjectName(QStringLiteral("Rg_Simulador"));
    Rg_Simulador->setGeometry(19, 8, 288, 224);
    QStringList items;
    for (const char *m : modelos)
        items << QString::fromLatin1(m);
    Rg_Simulador->setItems(items);

    QFont grande = font();
    grande.setPixelSize(16);
    const auto boton = [&](const char *name, int x) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, 246, 144, 48);
        b->setFont(grande);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    Btn_Aceptar = boton("Btn_Aceptar", 19);
    Btn_Cancelar = boton("Btn_Cancelar", 163);
    connect(Btn_Aceptar, &QPushButton::clicked, this, &Tfrm_tiposimu::Btn_AceptarClick);
    connect(Btn_Cancelar, &QPushButton::clicked, this, &Tfrm_tiposimu::Btn_CancelarClick);
    retranslateUi();
}

int Tfrm_tiposimu::ItemIndex() const { return Rg_Simulador->itemIndex(); }

void Tfrm_tiposimu::setItemIndex(int index) { Rg_Simulador->setItemIndex(index); }

QPoint Tfrm_tiposimu::posicion(const QRect &screen, const QSize &size)
{
    const int left = screen.width() - 519, top = screen.height() - 799;
    const int maxLeft = std::max(0, screen.width() - size.width());
    const int maxTop = std::max(0, screen.height() - size.height());
    return screen.topLeft() + QPoint(std::clamp(left, 0, maxLeft), std::clamp(top, 0, maxTop));
}

void Tfrm_tiposimu::showEvent(QShowEvent *e)
{
    if (QScreen *s = screen())
        move(posicion(s->geometry(), size()));
    QDialog::showEvent(e);
}

void Tfrm_tiposimu::Btn_AceptarClick()
{
    const int i = ItemIndex();
    if (i < 0) {
        Mensaxes::mostra(this, Mensaxes::rscadena5());
        return;
    }
    hide();
    if (size_t(i) < paneis_.size() && paneis_[size_t(i)].crea) {
        const FiestraPanel &p = paneis_[size_t(i)];
        QPointer<QDialog> panel = p.crea(this, io_);
        if (panel) {
            panel->setObjectName(p.instancia);
            panel->exec();
            delete panel.data();
        }
    }
    close();
}

void Tfrm_tiposimu::Btn_CancelarClick() { close(); }

void Tfrm_tiposimu::retranslateUi()
{
    setWindowTitle(tr("Simulador"));
    Rg_Simulador->setTitle(tr("Modelo"));
    Btn_Aceptar->setText(tr("&Aceptar"));
    Btn_Cancelar->setText(tr("&Cancelar"));
}

void Tfrm_tiposimu::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(e);
}
