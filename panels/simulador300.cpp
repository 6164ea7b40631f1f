#include "simulador300.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "familias.h"
#include "gauges.h"
#include "imaxees.h"
#include "knobs.h"
#include "leds.h"
#include "mensaxes.h"
#include "panels.h"

using namespace familias;

namespace {
DatosPanel datosSimulador300()
{
    DatosPanel d;
    d.familia = drvS7_300;
    d.caption = QT_TRANSLATE_NOOP("TrainerPanel", "Simulador");
    d.seccion = QStringLiteral("Simulador300");
    d.entradas = 16;
    d.saidas = 16;
    d.grupos = {8, 8};
    d.voltimetros = {QStringLiteral("Indicador1"), QStringLiteral("Indicador2")};
    d.spins = {QStringLiteral("SpinQW"), QStringLiteral("SpinQB"), QStringLiteral("SpinIW"), QStringLiteral("SpinIB")};
    d.fondoEscala = Tfrm_simulador300::FondoEscala;
    d.alto = 768;
    return d;
}

constexpr int InputLefts[16] = {36, 68, 100, 132, 164, 197, 228, 260, 291, 324, 356, 388, 420, 452, 484, 516};
// Rows of the indicator columns on the input and output modules, bit 0 of byte 1 first.
constexpr int LedTops[16] = {199, 212, 225, 239, 252, 264, 277, 290, 356, 369, 383, 396, 409, 422, 435, 447};
constexpr int InputTop = 31, LedInLeft = 323, LedOutLeft = 411;
// Address captions of the input combos, in the order of the inputs.
const char *const AddressLabels[16] = {"Label1",  "Label2",  "Label3",  "Label4",  "Label5",  "Label6",
                                       "Label7",  "Label12", "Label11", "Label8",  "Label9",  "Label10",
                                       "Label13", "Label14", "Label56", "Label57"};
} // namespace

EstadoPanel &Tfrm_simulador300::estadoFamilia()
{
    static EstadoPanel estado;
    return estado;
}

Tfrm_simulador300::Tfrm_simulador300(QWidget *owner, ImaxeES &io)
    : TrainerPanel(owner, io, estadoFamilia(), datosSimulador300())
{
    QWidget *m = PanelMaqueta;
    QWidget *c = PanelConfiguracion;

    // Inputs along the top with their bit numbers, the byte captions above the two groups.
    for (int k = 1; k <= 16; ++k)
        colocaEntrada(k, InputLefts[k - 1], InputTop, 17, QString::number((k - 1) % 8));
    etiqueta(m, QStringLiteral("LB1"), 141, 4);
    etiqueta(m, QStringLiteral("LB2"), 397, 4);

    // The rack: indicator columns on the input and the output module.
    imaxe(m, QStringLiteral(":/pictures/plc/s7_300.svg"), QRect(120, 170, 302, 315), QStringLiteral("Image1"));
    for (int i = 0; i < 16; ++i) {
        led(m, QStringLiteral("I%1").arg(i), QRect(LedInLeft, LedTops[i], 8, 8));
        led(m, QStringLiteral("Q%1").arg(i), QRect(LedOutLeft, LedTops[i], 8, 8));
    }

    // Input k to the top of the input module; the wires moving right step down from input 1,
    // those moving left from input 16, so no two cross.
    for (int k = 1; k <= 16; ++k) {
        const int x = InputLefts[k - 1] + 10;
        const int tx = 303 + 3 * (k - 1);
        const int y = k <= 9 ? 160 - 4 * (k - 1) : 160 - 4 * (16 - k);
        cable(m, x, InputTop + 70, x, y, WireIn);
        cable(m, x, y, tx, y, WireIn);
        cable(m, tx, y, tx, 180, WireIn);
    }

    // Lamps in two columns right of the output module; the second column's wires run in the
    // gaps of the first.
    for (int j = 0; j < 16; ++j) {
        const int left = j < 8 ? 483 : 578;
        const int top = 184 + 33 * (j % 8);
        SalidaQ0(j)->move(left, top);
        if (j < 8) {
            cable(m, 421, top + 12, left, top + 12, WireOut);
        } else {
            cable(m, 421, top - 4, left + 12, top - 4, WireOut);
            cable(m, left + 12, top - 4, left + 12, top, WireOut);
        }
        etiqueta(m, QString(), left + 30, top + 5, QString::number(j % 8));
    }
    etiqueta(m, QStringLiteral("Label39"), 483, 158);
    etiqueta(m, QStringLiteral("Label58"), 578, 158);

    // Knobs at the left, wired to the CPU; voltmeters under the rack, wired from the outputs.
    Anal1->move(0, 206);
    Anal2->move(0, 334);
    etiqueta(m, QStringLiteral("Label41"), 63, 186);
    etiqueta(m, QStringLiteral("Label42"), 63, 449);
    cable(m, 118, 262, 186, 262, WireAna);
    cable(m, 118, 390, 186, 390, WireAna);
    Indicador(0)->setGeometry(10, 546, 217, 154);
    Indicador(1)->setGeometry(401, 546, 217, 154);
    etiqueta(m, QStringLiteral("Label40"), 125, 527);
    etiqueta(m, QStringLiteral("Label53"), 514, 527);
    cable(m, 380, 481, 380, 520, WireAna);
    cable(m, 118, 520, 380, 520, WireAna);
    cable(m, 118, 520, 118, 546, WireAna);
    cable(m, 400, 481, 400, 510, WireAna);
    cable(m, 400, 510, 509, 510, WireAna);
    cable(m, 509, 510, 509, 546, WireAna);

    // Configuration.
    texto(c, QT_TRANSLATE_NOOP("Tfrm_simulador300", "Palabra de entradas digitales"), QRect(16, 39, 210, 20), "Label20",
          "Tfrm_simulador300");
    SpinIB->setGeometry(235, 35, 62, 23);
    SpinIB->setRange(0, 1024);
    Cmb_Todos->setGeometry(57, 75, 96, 24);
    BtnTodos->setGeometry(164, 75, 133, 24);
    for (int k = 1; k <= 16; ++k) {
        const int top = 121 + 32 * ((k - 1) % 8);
        Cmb(k)->setGeometry(k <= 8 ? 57 : 201, top, 96, 24);
        etiqueta(c, QLatin1String(AddressLabels[k - 1]), k <= 8 ? 19 : 164, top + 4);
    }
    texto(c, QT_TRANSLATE_NOOP("Tfrm_simulador300", "Palabra de salidas digitales"), QRect(34, 563, 190, 20), "Label21",
          "Tfrm_simulador300");
    SpinQB->setGeometry(235, 560, 62, 23);
    SpinQB->setRange(0, 65535);
    texto(c, QT_TRANSLATE_NOOP("Tfrm_simulador300", "Entradas analógicas   EW"), QRect(34, 616, 190, 20), "Label22",
          "Tfrm_simulador300");
    SpinIW->setGeometry(235, 612, 62, 23);
    SpinIW->setRange(0, 2048);
    texto(c, QT_TRANSLATE_NOOP("Tfrm_simulador300", "Salidas analógicas   AW"), QRect(34, 659, 190, 20), "Label23",
          "Tfrm_simulador300");
    SpinQW->setGeometry(235, 655, 62, 23);
    SpinQW->setRange(0, 2048);
    // The form's own start values; the settings replace them when the panel opens.
    SpinIW->setValue(64);
    SpinQW->setValue(80);

    connect(SpinIB, &QSpinBox::valueChanged, this, &Tfrm_simulador300::SpinIBChange);
    connect(SpinQB, &QSpinBox::valueChanged, this, &Tfrm_simulador300::SpinQBChange);
    connect(SpinIW, &QSpinBox::valueChanged, this, &Tfrm_simulador300::SpinIWChange);
    connect(SpinQW, &QSpinBox::valueChanged, this, &Tfrm_simulador300::SpinQWChange);

    ajustaLabels();
    // The form's own caption, until the panel opens and its labels follow the spins.
    BtnTodos->setText(QStringLiteral("E0.0 - E1.7"));
}

bool Tfrm_simulador300::asignacionCorrecta(int ib, int qb, int iw, int qw) { return iw - ib >= 3 && qw - qb >= 2; }

QString Tfrm_simulador300::erroEnderezos() const
{
    if (asignacionCorrecta(SpinIB->value(), SpinQB->value(), SpinIW->value(), SpinQW->value()))
        return QString();
    return Mensaxes::par(Mensaxes::rsasignacininc(), Mensaxes::rsreviseeldire());
}

void Tfrm_simulador300::ajustaLabels()
{
    AjustaLabelsIB();
    AjustaLabelsQB();
    AjustaLabelsIW();
    AjustaLabelsQW();
}

void Tfrm_simulador300::AjustaLabelsIB()
{
    const int ib = SpinIB->value();
    ponTexto(*this, QStringLiteral("LB1"), tr("Byte %1").arg(ib));
    ponTexto(*this, QStringLiteral("LB2"), tr("Byte %1").arg(ib + 1));
    // The address captions carry no letter; the button does.
    for (int k = 1; k <= 16; ++k)
        ponTexto(*this, QLatin1String(AddressLabels[k - 1]), QStringLiteral("%1.%2").arg(ib + (k - 1) / 8).arg((k - 1) % 8));
    BtnTodos->setText(QStringLiteral("E%1.0-E%2.7").arg(ib).arg(ib + 1));
}

void Tfrm_simulador300::AjustaLabelsQB()
{
    const int qb = SpinQB->value();
    ponTexto(*this, QStringLiteral("Label39"), QStringLiteral("A%1").arg(qb));
    ponTexto(*this, QStringLiteral("Label58"), QStringLiteral("A%1").arg(qb + 1));
}

void Tfrm_simulador300::AjustaLabelsIW()
{
    const int iw = SpinIW->value();
    ponTexto(*this, QStringLiteral("Label41"), QStringLiteral("EW%1").arg(iw));
    ponTexto(*this, QStringLiteral("Label42"), QStringLiteral("EW%1").arg(iw + 2));
}

void Tfrm_simulador300::AjustaLabelsQW()
{
    const int qw = SpinQW->value();
    ponTexto(*this, QStringLiteral("Label40"), QStringLiteral("AW%1").arg(qw));
    ponTexto(*this, QStringLiteral("Label53"), QStringLiteral("AW%1").arg(qw + 2));
}
