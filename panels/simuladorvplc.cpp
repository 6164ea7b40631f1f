#include "simuladorvplc.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "familias.h"
#include "gauges.h"
#include "imaxees.h"
#include "knobs.h"
#include "leds.h"
#include "panels.h"

using namespace familias;

namespace {
constexpr int InputLefts[18] = {33, 65, 98, 130, 162, 195, 227, 258, 289, 322, 354, 386, 418, 450, 481, 510, 540, 569};
constexpr int InputTop = 31, LampTop = 511;
// The controller picture's terminal rows in panel coordinates, 19 px apart.
constexpr int TerminalTopX0 = 84, TerminalBottomX0 = 184, TerminalPitch = 19, TerminalTopY = 211, TerminalBottomY = 475;

// Input k (1 .. 18) as the emulator's byte.bit, for the start address 0: "I0.0" .. "I2.1".
QString nomeEntrada(int k) { return QStringLiteral("I%1.%2").arg((k - 1) / 8).arg((k - 1) % 8); }
} // namespace

EstadoPanel &Tfrm_simuladorvplc::estadoFamilia()
{
    static EstadoPanel estado;
    return estado;
}

Tfrm_simuladorvplc::Tfrm_simuladorvplc(QWidget *owner, ImaxeES &io)
    : PanelSimuladoro(owner, io, estadoFamilia(), drvVisualPLC, {8, 8, 2}, QRect(24, 16, 637, 711))
{
    // The background picture bears the name Image1 here.
    if (QWidget *fondo = cliente()->findChild<QWidget *>(QStringLiteral("Image2"), Qt::FindDirectChildrenOnly))
        fondo->setObjectName(QStringLiteral("Image1"));
    QWidget *m = PanelMaqueta;

    for (int k = 1; k <= 18; ++k)
        colocaEntrada(k, InputLefts[k - 1], InputTop, 16, nomeEntrada(k), 28);

    imaxe(m, QStringLiteral(":/pictures/plc/visualplc.svg"), QRect(54, 186, 400, 315), QStringLiteral("Img_PLC"));
    const QColor off(0x80, 0x80, 0x80);
    for (int i = 0; i < 18; ++i)
        led(m, QStringLiteral("I%1").arg(i), QRect(87 + (327 * i) / 17, 229, 11, 8), QColor(0x00, 0xff, 0x00), off);
    for (int j = 0; j < 12; ++j)
        led(m, QStringLiteral("Q%1").arg(j), QRect(180 + (212 * j) / 11, 448, 11, 8), QColor(0x00, 0xff, 0x00), off);

    // Input k to terminal k of the upper row; inputs 1-4 move right and step up from input 1,
    // inputs 5-18 move left and step up from input 18, so no two cross.
    for (int k = 1; k <= 18; ++k) {
        const int x = InputLefts[k - 1] + 10;
        const int tx = TerminalTopX0 + TerminalPitch * (k - 1);
        const int y = k <= 4 ? 190 - 5 * (k - 1) : 190 - 5 * (18 - k);
        cable(m, x, InputTop + 70, x, y, WireIn);
        cable(m, x, y, tx, y, WireIn);
        cable(m, tx, y, tx, TerminalTopY, WireIn);
    }
    // Output j from terminal j of the lower row to its lamp just below.
    for (int j = 0; j < 12; ++j) {
        const int left = 176 + (213 * j) / 11;
        SalidaQ0(j)->setGeometry(left, LampTop, 18, 18);
        const int tx = TerminalBottomX0 + TerminalPitch * j;
        const int cx = left + 9;
        const int y = 505 - 2 * j;
        cable(m, tx, TerminalBottomY, tx, y, WireOut);
        cable(m, tx, y, cx, y, WireOut);
        cable(m, cx, y, cx, LampTop, WireOut);
    }

    // Knobs at the right of the controller, voltmeters under it; all labels fixed.
    Anal1->move(492, 223);
    Anal2->move(492, 351);
    etiqueta(m, QStringLiteral("Label41"), 541, 203, QStringLiteral("AI0"));
    etiqueta(m, QStringLiteral("Label42"), 541, 466, QStringLiteral("AI1"));
    cable(m, 454, 279, 492, 279, WireAna);
    cable(m, 454, 407, 492, 407, WireAna);
    Indicador(0)->setGeometry(9, 565, 190, 138);
    Indicador(1)->setGeometry(440, 565, 190, 138);
    etiqueta(m, QStringLiteral("Label40"), 74, 544, QStringLiteral("AQ0"));
    etiqueta(m, QStringLiteral("Label43"), 542, 544, QStringLiteral("AQ1"));
    cable(m, 104, 488, 104, 565, WireOut);
    cable(m, 448, 488, 448, 565, WireOut);

    // Configuration: the inputs' kinds under fixed labels; the spins are the shared half.
    Cmb_Todos->setGeometry(78, 64, 80, 24);
    BtnTodos->setGeometry(181, 62, 125, 26);
    BtnTodos->setText(QStringLiteral("I0.0 - I2.1"));
    colocaEntradas(104);
    for (int k = 1; k <= 18; ++k)
        ponTexto(*this, QLatin1String(EtiquetasEntradas[k - 1]), nomeEntrada(k));
}
