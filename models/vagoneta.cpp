/*
 * Builds the cart plant window from a definition and a module state that are both static, so the
 * state outlives each window. The constructor lays out the track, four station sensors with their
 * LEDs and labels, the cart and its two knob wheels, and three operator push buttons, then creates
 * the two motion timers. In each tick, RegrasAntes first sets the station signals from where
 * Rueda1 stands. RegrasMaqueta then switches the right or left timer on from the Derecha and
 * Izquierda outputs. Each timer tick turns both wheels and shifts the four cart parts together.
 */
#include "vagoneta.h"

#include "widgets/knobs.h"
#include "widgets/leds.h"
#include "widgets/panels.h"
#include "widgets/shapes.h"

#include <QLabel>
#include <QToolButton>

namespace {
PlantDefinition define()
{
    PlantDefinition d;
    d.contexto = "Tfrm_vagoneta";
    d.caption = QT_TRANSLATE_NOOP("Tfrm_vagoneta", "Vagoneta");
    d.seccion = QStringLiteral("Vagoneta");
    d.lidas = {{QT_TRANSLATE_NOOP("Tfrm_vagoneta", "Derecha")}, {QT_TRANSLATE_NOOP("Tfrm_vagoneta", "Izquierda")}};
    // Listed in the same order as the sMarcha, sRetroceso, sEmergencia, sP1 enum, with the four
    // station signals last, so ponEstacion can reach P1..P4 as sP1 + k - 1.
    d.producidas = {{QT_TRANSLATE_NOOP("Tfrm_vagoneta", "Marcha")}, {QT_TRANSLATE_NOOP("Tfrm_vagoneta", "Retroceso")},
                    {QT_TRANSLATE_NOOP("Tfrm_vagoneta", "Emergencia")}, {QT_TRANSLATE_NOOP("Tfrm_vagoneta", "P1")},
                    {QT_TRANSLATE_NOOP("Tfrm_vagoneta", "P2")}, {QT_TRANSLATE_NOOP("Tfrm_vagoneta", "P3")},
                    {QT_TRANSLATE_NOOP("Tfrm_vagoneta", "P4")}};
    d.nomeMenu = "MnuVagoneta";
    d.nomeConectar = "Mnu_Conectar";
    d.nomeSalir = "MnuSair";
    return d;
}
} // namespace

EstadoMaqueta &Tfrm_vagoneta::estadoModulo()
{
    // Built on the first call and kept for the rest of the run, so a reopened window finds the
    // same state.
    static EstadoMaqueta e(definicionVagoneta());
    return e;
}

const PlantDefinition &Tfrm_vagoneta::definicionVagoneta()
{
    static const PlantDefinition d = define();
    return d;
}

Tfrm_vagoneta::Tfrm_vagoneta(QWidget *owner, ImaxeES &io)
    : PlantWindow(owner, io, definicionVagoneta(), estadoModulo())
{
    construeConfiguracion();

    // ---- the plant
    QWidget *m = Panel_Maqueta;
    Image1 = imaxe(m, QStringLiteral(":/pictures/plants/vagoneta/fondo.svg"), QRect(16, 122, 633, 199), "Image1");
    Shape1 = new TplRectShape(m);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(3, 314, 657, 9);
    Shape1->setBrushColor(QColor(0xc0, 0xdc, 0xc0)); // money green

    static const char *const detectores[4] = {"Detector1", "Detector2", "Detector4", "Detector2a"};
    static const char *const nomesL[4] = {"L1", "L2", "L3", "L4"};
    static const char *const rotulos[4] = {QT_TRANSLATE_NOOP("Tfrm_vagoneta", "P1"), QT_TRANSLATE_NOOP("Tfrm_vagoneta", "P2"),
                                           QT_TRANSLATE_NOOP("Tfrm_vagoneta", "P3"), QT_TRANSLATE_NOOP("Tfrm_vagoneta", "P4")};
    // Left x of each station's detector picture and LED, in station order; the label sits 28 px to
    // the right.
    static const int xs[4] = {55, 210, 375, 545};
    for (int k = 0; k < 4; ++k) {
        imaxe(m, QStringLiteral(":/pictures/plants/vagoneta/detector.svg"), QRect(xs[k], 324, 10, 32), detectores[k]);
        L[k] = new TindLed(m);
        L[k]->setObjectName(QLatin1String(nomesL[k]));
        L[k]->setGeometry(xs[k], 342, 10, 10);
        L[k]->setLedColorOn(QColor(0x00, 0xff, 0x00));  // lime
        L[k]->setLedColorOff(QColor(0x00, 0x80, 0x00)); // green
        // Cable from the sensor down to its label.
        auto *cabo = new TplBezier(m);
        cabo->setGeometry(xs[k] - 4, 356, 40, 46);
        cabo->setPoints({9, 0}, {9, 30}, {22, 14}, {30, 40});
        // The curve's box overlaps its neighbours, so it lets mouse events pass to the widgets
        // beneath.
        cabo->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *l = texto(m, rotulos[k], QRect(xs[k] + 28, 392, 30, 18));
        l->setStyleSheet(QStringLiteral("font-weight: bold"));
    }

    Carro1 = new TplRectShape(m);
    Carro1->setObjectName(QStringLiteral("Carro1"));
    // Rueda1 starts at x 55, the top edge of station 1's band (25..55), which matches FormShow
    // lighting P1.
    Carro1->setGeometry(47, 270, 102, 30);
    Carro1->setShadow(true);
    Carro1->setBrushColor(QColor(0xfb, 0xc0, 0x2d));
    Carga = new TplTrapezoidShape(m);
    Carga->setObjectName(QStringLiteral("Carga"));
    Carga->setGeometry(48, 254, 101, 19);
    Carga->setShadow(true);
    Carga->setBrushColor(QColor(0x8d, 0x65, 0x34));
    // Both wheels share one row and start at angle 0; only their x differs.
    auto roda = [&](const char *nome, int x) {
        auto *r = new TplSuperKnob(m);
        r->setObjectName(QLatin1String(nome));
        r->setGeometry(x, 294, 24, 24);
        r->setPosition(0);
        return r;
    };
    Rueda1 = roda("Rueda1", 55);
    Rueda2 = roda("Rueda2", 119);

    // ---- the operator panel
    auto *caixa = new TplRectShape(Panel_Mando);
    caixa->setObjectName(QStringLiteral("Caixa"));
    caixa->setGeometry(12, 36, 280, 176);
    caixa->setRadius(10);
    caixa->setBrushColor(QColor(0x9a, 0xa3, 0xab));
    // The last argument is the contact's value at rest: 0 for the two normally open buttons.
    Btn_Adiante = boton("Btn_Adiante", "pulsador_verde", QT_TRANSLATE_NOOP("Tfrm_vagoneta", "Pulsador de marcha"), 48, sMarcha, 0);
    Btn_Atras = boton("Btn_Atras", "pulsador_negro", QT_TRANSLATE_NOOP("Tfrm_vagoneta", "Pulsador retroceso"), 104, sRetroceso, 0);
    // "Parada emergencia" is a normally closed contact: 1 at rest.
    Btn_Emergencia = boton("Btn_Emergencia", "pulsador_vermello", QT_TRANSLATE_NOOP("Tfrm_vagoneta", "Parada emergencia"),
                           161, sEmergencia, 1);

    // ---- motion: each step lets the window handle what is pending first
    Timer_MoverCarroDerecha = creaTimer("Timer_MoverCarroDerecha", 100, ParoSempre,
                                        [this] { Timer_MoverCarroDerechaTimer(); }, true);
    Timer_MoverCarroIzquierda = creaTimer("Timer_MoverCarroIzquierda", 100, ParoSempre,
                                          [this] { Timer_MoverCarroIzquierdaTimer(); }, true);

    retranslateUi();
}

QToolButton *Tfrm_vagoneta::boton(const char *nome, const char *picture, const char *text, int y, int sinal,
                                   int32_t repouso)
{
    // The caption sits right of the 40 px button and 10 px lower, roughly level with its middle.
    texto(Panel_Mando, text, QRect(76, y + 10, 200, 20));
    return pulsador(Panel_Mando, nome, QStringLiteral(":/pictures/common/%1.svg").arg(QLatin1String(picture)),
                    QRect(24, y, 40, 40), sinal, repouso);
}

void Tfrm_vagoneta::FormShow()
{
    estado().ByteSaidas = 0;
    PlantWindow::FormShow(); // controls at rest, LeeIni
    // Runs after the base FormShow, so the P1 signal and L1 are on when the window appears.
    ActivaP1();              // the cart starts at station P1
}

void Tfrm_vagoneta::ponEstacion(int k, bool on)
{
    // k runs 1..4; for example, k = 3 writes SinalS[6] and LED L[2].
    estado().SinalS[sP1 + k - 1] = on ? 1 : 0;
    L[k - 1]->setLedValue(on);
}

void Tfrm_vagoneta::ActualizaSensores()
{
    // Every station is written on each call, so the bands alone decide which signals are on.
    // Example: at x 55 only P1 is on; one right tick later, at x 60, all four are off until x
    // reaches 200.
    const int x = Rueda1->x();
    for (int k = 1; k <= 4; ++k)
        ponEstacion(k, x >= bandaMin[k - 1] && x <= bandaMax[k - 1]);
}

void Tfrm_vagoneta::RegrasMaqueta()
{
    Timer_MoverCarroDerecha->setEnabled(estado().SinalE[eDerecha] != 0);
    Timer_MoverCarroIzquierda->setEnabled(estado().SinalE[eIzquierda] != 0);
}

void Tfrm_vagoneta::avanza(int dx)
{
    // All four parts move by the same dx and keep their y, so the cart's shape holds.
    for (QWidget *w : {static_cast<QWidget *>(Rueda1), static_cast<QWidget *>(Rueda2),
                       static_cast<QWidget *>(Carro1), static_cast<QWidget *>(Carga)})
        w->move(w->x() + dx, w->y());
}

void Tfrm_vagoneta::Timer_MoverCarroDerechaTimer()
{
    for (TplSuperKnob *r : {Rueda1, Rueda2}) {
        // 15 degrees per 5 px tick; for example, 345 + 15 reaches 360 and is put back to 0.
        r->setPosition(r->position() + xiro);
        if (r->position() >= 360)
            r->setPosition(0);
    }
    avanza(paso);
}

void Tfrm_vagoneta::Timer_MoverCarroIzquierdaTimer()
{
    for (TplSuperKnob *r : {Rueda1, Rueda2}) {
        r->setPosition(r->position() - xiro); // below 0 the wheel refuses it
        // From 15 the wheel reaches 0 and is put at 360, so the next tick shows 345.
        if (r->position() <= 0)
            r->setPosition(360);
    }
    avanza(-paso);
}
