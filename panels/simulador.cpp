#include "simulador.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "gauges.h"
#include "imaxees.h"
#include "knobs.h"
#include "leds.h"
#include "panels.h"

namespace {
DatosPanel datosSimulador()
{
    DatosPanel d;
    d.familia = drvS7_1200;
    d.caption = QT_TRANSLATE_NOOP("TrainerPanel", "Simulador");
    d.seccion = QStringLiteral("Simulador");
    d.entradas = 14;
    d.saidas = 10;
    d.grupos = {8, 6};
    d.voltimetros = {QStringLiteral("Indicador")};
    d.spins = {QStringLiteral("SpinQW"), QStringLiteral("SpinQB"), QStringLiteral("SpinIW"), QStringLiteral("SpinIB")};
    d.fondoEscala = Tfrm_simulador::FondoEscala;
    return d;
}

// Places on the PLC picture and along the panel (relative to PanelMaqueta).
constexpr int InputLefts[14] = {72, 104, 136, 168, 200, 233, 264, 296, 327, 360, 392, 424, 456, 488};
constexpr int LedLefts[14] = {306, 316, 326, 336, 346, 356, 365, 375, 392, 402, 412, 422, 431, 441};
constexpr int InputTop = 31, LedInTop = 293, LedOutTop = 375, LampTop = 588;

// The PLC picture's screw terminals, in panel coordinates: top row for the inputs, bottom
// row for the outputs, 19 px apart.
constexpr int TerminalX0 = 156, TerminalPitch = 19, TerminalTopY = 235, TerminalBottomY = 439;

const QColor WireIn(0x6b, 0x7d, 0x2a);  // olive: inputs
const QColor WireOut(0x1e, 0x5a, 0xa8); // blue: outputs
const QColor WireAna(0xc0, 0x39, 0x2b); // red: analog

TindLed *led(QWidget *parent, const QString &name, int left, int top)
{
    auto *l = new TindLed(parent);
    l->setObjectName(name);
    l->setGeometry(left, top, 8, 8);
    l->setLedColorOn(QColor(0x00, 0xff, 0x00));  // lime
    l->setLedColorOff(QColor(0x00, 0x80, 0x00)); // green
    return l;
}
} // namespace

EstadoPanel &Tfrm_simulador::estadoFamilia()
{
    static EstadoPanel estado;
    return estado;
}

Tfrm_simulador::Tfrm_simulador(QWidget *owner, ImaxeES &io) : TrainerPanel(owner, io, estadoFamilia(), datosSimulador())
{
    QWidget *m = PanelMaqueta;
    QWidget *c = PanelConfiguracion;

    // Inputs along the top, their bit numbers over them, the byte captions above.
    for (int k = 1; k <= 14; ++k)
        colocaEntrada(k, InputLefts[k - 1], InputTop, 17, QString::number(k <= 8 ? k - 1 : k - 9));
    etiqueta(m, QStringLiteral("LB1"), 184, 7);
    etiqueta(m, QStringLiteral("LB2"), 408, 7);

    // The PLC with its indicators; wires drawn over it.
    imaxe(m, QStringLiteral(":/pictures/plc/s7_1200.svg"), QRect(120, 180, 347, 315), QStringLiteral("Image1"));
    for (int i = 0; i < 14; ++i)
        led(m, QStringLiteral("I%1").arg(i), LedLefts[i], LedInTop);
    for (int j = 0; j < 10; ++j)
        led(m, QStringLiteral("Q%1").arg(j), LedLefts[j], LedOutTop);
    led(m, QStringLiteral("AQ0"), 242, LedOutTop);

    // Input k goes to terminal k (terminal 0 is the common); the left group runs right and the
    // right group runs left, each at its own height so no two wires cross.
    for (int k = 1; k <= 14; ++k) {
        const int x = InputLefts[k - 1] + 10;
        const int tx = TerminalX0 + TerminalPitch * k;
        const int y = k <= 8 ? 170 - 7 * (k - 1) : 170 - 7 * (14 - k);
        cable(m, x, InputTop + 70, x, y, WireIn);
        cable(m, x, y, tx, y, WireIn);
        cable(m, tx, y, tx, TerminalTopY, WireIn);
    }

    // Lamps under the PLC: output j from terminal j + 4.
    for (int j = 0; j < 10; ++j) {
        const int left = 245 + 25 * j;
        SalidaQ0(j)->move(left, LampTop);
        const int cx = left + 12;
        const int tx = TerminalX0 + TerminalPitch * (j + 4);
        const int y = 575 - 9 * j;
        cable(m, tx, TerminalBottomY, tx, y, WireOut);
        cable(m, tx, y, cx, y, WireOut);
        cable(m, cx, y, cx, LampTop, WireOut);
        QLabel *bit = etiqueta(m, QString(), left, LampTop + 27, QString::number(j < 8 ? j : j - 8));
        bit->setFixedWidth(25);
        bit->setAlignment(Qt::AlignHCenter);
    }
    etiqueta(m, QStringLiteral("LB3"), 329, 635);
    etiqueta(m, QStringLiteral("LB4"), 453, 635);

    // Knobs at the right, wired to the PLC's side.
    Anal1->move(492, 180);
    Anal2->move(492, 308);
    etiqueta(m, QStringLiteral("Label41"), 536, 160);
    etiqueta(m, QStringLiteral("Label42"), 536, 423);
    cable(m, 456, 236, 492, 236, WireAna);
    cable(m, 456, 364, 492, 364, WireAna);

    // Voltmeter at the lower left, wired from terminal 1.
    Indicador(0)->setGeometry(10, 543, 217, 154);
    etiqueta(m, QStringLiteral("Label40"), 48, 519);
    const int ax = TerminalX0 + TerminalPitch;
    cable(m, ax, TerminalBottomY, ax, 530, WireAna);
    cable(m, 118, 530, ax, 530, WireAna);
    cable(m, 118, 530, 118, 543, WireAna);

    // Configuration.
    etiqueta(c, QStringLiteral("Label1"), 16, 31);
    SpinIB->setGeometry(235, 27, 71, 23);
    SpinIB->setRange(0, 1024);
    Cmb_Todos->setGeometry(89, 61, 120, 24);
    BtnTodos->setGeometry(212, 60, 94, 26);
    for (int k = 1; k <= 14; ++k) {
        const int top = 93 + 32 * (k - 1);
        Cmb(k)->setGeometry(89, top, 120, 24);
        etiqueta(c, QStringLiteral("LB%1").arg(9 + k), 34, top + 4);
    }
    etiqueta(c, QStringLiteral("Label2"), 34, 563);
    SpinQB->setGeometry(235, 560, 71, 23);
    SpinQB->setRange(0, 65535);
    etiqueta(c, QStringLiteral("Label3"), 34, 616);
    SpinIW->setGeometry(235, 612, 71, 23);
    SpinIW->setRange(0, 100);
    etiqueta(c, QStringLiteral("Label4"), 34, 659);
    SpinQW->setGeometry(235, 655, 71, 23);
    SpinQW->setRange(0, 100);
    // The form's own start values; the settings replace them when the panel opens.
    SpinIW->setValue(64);
    SpinQW->setValue(80);

    connect(SpinIB, &QSpinBox::valueChanged, this, &Tfrm_simulador::SpinIBChange);
    connect(SpinQB, &QSpinBox::valueChanged, this, &Tfrm_simulador::SpinQBChange);
    connect(SpinIW, &QSpinBox::valueChanged, this, &Tfrm_simulador::SpinIWChange);
    connect(SpinQW, &QSpinBox::valueChanged, this, &Tfrm_simulador::SpinQWChange);

    retranslateFamilia();
    // The form's own caption, until the panel opens and its labels follow the spins.
    BtnTodos->setText(QStringLiteral("I0.0 - I1.5"));
}

void Tfrm_simulador::ponTexto(const QString &name, const QString &text)
{
    QLabel *l = control<QLabel>(name);
    l->setText(text);
    l->adjustSize();
}

void Tfrm_simulador::ajustaLabels()
{
    AjustaLabelsIB();
    AjustaLabelsQB();
    AjustaLabelsIW();
    AjustaLabelsQW();
}

void Tfrm_simulador::AjustaLabelsIB()
{
    const int ib = SpinIB->value();
    ponTexto(QStringLiteral("LB1"), tr("Byte %1").arg(ib));
    ponTexto(QStringLiteral("LB2"), tr("Byte %1").arg(ib + 1));
    for (int k = 1; k <= 14; ++k) {
        const QString text = k <= 8 ? QStringLiteral("I%1.%2").arg(ib).arg(k - 1) : QStringLiteral("I%1.%2").arg(ib + 1).arg(k - 9);
        ponTexto(QStringLiteral("LB%1").arg(9 + k), text);
    }
    BtnTodos->setText(QStringLiteral("I%1.0-I%2.5").arg(ib).arg(ib + 1));
}

void Tfrm_simulador::AjustaLabelsQB()
{
    const int qb = SpinQB->value();
    ponTexto(QStringLiteral("LB3"), tr("Byte %1").arg(qb));
    ponTexto(QStringLiteral("LB4"), tr("Byte %1").arg(qb + 1));
}

void Tfrm_simulador::AjustaLabelsIW()
{
    const int iw = SpinIW->value();
    ponTexto(QStringLiteral("Label41"), QStringLiteral("IW%1").arg(iw));
    ponTexto(QStringLiteral("Label42"), QStringLiteral("IW%1").arg(iw + 2));
}

void Tfrm_simulador::AjustaLabelsQW()
{
    ponTexto(QStringLiteral("Label40"), QStringLiteral("QW%1").arg(SpinQW->value()));
}

void Tfrm_simulador::retranslateFamilia()
{
    const struct {
        const char *name;
        QString text;
    } captions[] = {
        {"Label1", tr("Palabra de entradas digitales")},
        {"Label2", tr("Palabra de salidas digitales")},
        {"Label3", tr("Entradas analógicas   IW")},
        {"Label4", tr("Salida analógica   QW")},
    };
    for (const auto &c : captions)
        ponTexto(QLatin1String(c.name), c.text);
    ajustaLabels();
}

void Tfrm_simulador::PasosConexion() { control<TindLed>(QStringLiteral("AQ0"))->setLedValue(true); }

void Tfrm_simulador::PasosDesconexion() { control<TindLed>(QStringLiteral("AQ0"))->setLedValue(false); }
