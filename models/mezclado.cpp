#include "mezclado.h"

#include "link/imaxees.h"
#include "widgets/gauges.h"
#include "widgets/knobs.h"
#include "widgets/leds.h"
#include "widgets/panels.h"
#include "widgets/picturelists.h"
#include "widgets/qtbehaviours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {
const char *const ctx = "Tfrm_mezclado";

PlantDefinition define()
{
    PlantDefinition d;
    d.contexto = ctx;
    d.caption = QT_TRANSLATE_NOOP("Tfrm_mezclado", "Sistema de mezclado");
    d.seccion = QStringLiteral("Mezclado");
    d.lidas = {{QT_TRANSLATE_NOOP("Tfrm_mezclado", "V1")},
               {QT_TRANSLATE_NOOP("Tfrm_mezclado", "V2")},
               {QT_TRANSLATE_NOOP("Tfrm_mezclado", "V3")},
               {QT_TRANSLATE_NOOP("Tfrm_mezclado", "V4")},
               {QT_TRANSLATE_NOOP("Tfrm_mezclado", "V5")}};
    d.producidas = {{QT_TRANSLATE_NOOP("Tfrm_mezclado", "B1"), "Marcha"},
                    {QT_TRANSLATE_NOOP("Tfrm_mezclado", "B2"), "Paro"},
                    {QT_TRANSLATE_NOOP("Tfrm_mezclado", "FC1"), "Nivelbajo"},
                    {QT_TRANSLATE_NOOP("Tfrm_mezclado", "B3")},
                    {QT_TRANSLATE_NOOP("Tfrm_mezclado", "B4")},
                    {QT_TRANSLATE_NOOP("Tfrm_mezclado", "B5")},
                    {QT_TRANSLATE_NOOP("Tfrm_mezclado", "B6")},
                    {QT_TRANSLATE_NOOP("Tfrm_mezclado", "B7")}};
    d.ordeClaves = {"Caudal", "V1",  "V2",  "V3",  "V4",  "V5",  "Marcha", "Paro", "Nivelbajo", "B3",
                    "B4",     "B5",  "B6",  "B7",  "QW",  "IW",  "IB",     "QB",   "IWL",       "IWH",
                    "QWL",    "QWH"};
    d.palabrasEntrada = 3;
    d.palabrasSaida = 1;
    d.compruebaEntradas = PlantDefinition::Solapamento::soOmron;
    d.intervaloDatos = 100;
    d.rangoIB = {0, 65535, 0};
    d.rangoQB = {0, 65535, 0};
    d.rangoIW = {0, 65535, 0};
    d.rangoQW = {0, 65535, 0};
    d.tituloQB = QT_TRANSLATE_NOOP("Tfrm_mezclado", "Salidas");
    d.tituloIB = QT_TRANSLATE_NOOP("Tfrm_mezclado", "Byte de entradas digitales");
    d.tituloIW = QT_TRANSLATE_NOOP("Tfrm_mezclado", "Entradas analógicas   IW");
    d.tituloQW = QT_TRANSLATE_NOOP("Tfrm_mezclado", "Salida analógica       QW");
    d.nomePanelMaqueta = "PanelMaqueta";
    d.nomePanelMando = "PanelMando";
    d.nomePanelConfiguracion = "PanelConfiguracion";
    d.nomeTimerPulsadores = "Pulsadores";
    d.geoMaqueta = QRect(22, 17, 632, 711);
    d.geoMando = QRect(672, 17, 330, 150);
    d.geoConfiguracion = QRect(672, 175, 330, 556);
    return d;
}

const qbox::ImageList &listaValvulas()
{
    static const qbox::ImageList l = qbox::pictures::imaxesValvula();
    return l;
}
const qbox::ImageList &listaDetector()
{
    static const qbox::ImageList l = qbox::pictures::listaDetectores();
    return l;
}
const qbox::ImageList &listaRect()
{
    static const qbox::ImageList l = qbox::pictures::listaImaxesRect();
    return l;
}

const char *const rotulosSPB[5] = {QT_TRANSLATE_NOOP("Tfrm_mezclado", "B3"), QT_TRANSLATE_NOOP("Tfrm_mezclado", "B4"),
                                   QT_TRANSLATE_NOOP("Tfrm_mezclado", "B5"), QT_TRANSLATE_NOOP("Tfrm_mezclado", "B6"),
                                   QT_TRANSLATE_NOOP("Tfrm_mezclado", "B7")};
const char *const rotulosCHK[5] = {QT_TRANSLATE_NOOP("Tfrm_mezclado", "SW1"), QT_TRANSLATE_NOOP("Tfrm_mezclado", "SW2"),
                                   QT_TRANSLATE_NOOP("Tfrm_mezclado", "SW3"), QT_TRANSLATE_NOOP("Tfrm_mezclado", "SW4"),
                                   QT_TRANSLATE_NOOP("Tfrm_mezclado", "SW5")};

TcySimpleGauge *nivel(QWidget *parent, const char *nome, const QRect &geo)
{
    auto *g = new TcySimpleGauge(parent);
    g->setObjectName(QLatin1String(nome));
    g->setGeometry(geo);
    g->setRange(0, 100);
    g->setPrecision(1);
    g->setLitColor(QColor(0x00, 0xff, 0xff)); // aqua
    return g;
}

QLineEdit *caixaTexto(QWidget *parent, const char *nome, const QRect &geo)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    e->setGeometry(geo);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignCenter);
    e->setStyleSheet(QStringLiteral("color: blue"));
    return e;
}

TImage *imaxeLista(QWidget *parent, const QString &nome, const qbox::ImageList &lista, const QRect &geo)
{
    auto *i = new TImage(parent);
    i->setObjectName(nome);
    i->setGeometry(geo);
    i->setList(&lista);
    i->setPicture(0);
    return i;
}
} // namespace

double Tfrm_mezclado::Temperatura = 0;

EstadoMaqueta &Tfrm_mezclado::estadoModulo()
{
    static EstadoMaqueta e(definicionMezclado());
    return e;
}

const PlantDefinition &Tfrm_mezclado::definicionMezclado()
{
    static const PlantDefinition d = define();
    return d;
}

void Tfrm_mezclado::reiniciaModulo()
{
    estadoModulo().reinicia();
    Temperatura = 0;
}

Tfrm_mezclado::Tfrm_mezclado(QWidget *owner, ImaxeES &io)
    : PlantWindow(owner, io, definicionMezclado(), estadoModulo())
{
    construeConfiguracion();
    // The flow, in the free place under the output byte.
    QWidget *c = Panel_Configuracion;
    texto(c, QT_TRANSLATE_NOOP("Tfrm_mezclado", "Caudal "), QRect(12, 100, 80, 22));
    Cmb_Caudal = new QComboBox(c);
    Cmb_Caudal->setObjectName(QStringLiteral("Cmb_Caudal"));
    Cmb_Caudal->setGeometry(12, 122, 70, 22);
    for (int i = 1; i <= 10; ++i)
        Cmb_Caudal->addItem(QString::number(i).rightJustified(i < 10 ? 6 : 5, QLatin1Char(' ')));
    rexistraClave(QStringLiteral("Caudal"), Cmb_Caudal);
    ponOrdeClaves(definicion().ordeClaves);

    // ---- the plant: tanks and pipes drawn once, the gauges and valves over them
    QWidget *m = Panel_Maqueta;
    imaxe(m, QStringLiteral(":/pictures/plants/mezcladora/planta.svg"), QRect(0, 0, 632, 711), QStringLiteral("Planta"));
    AlturaDeposito1 = nivel(m, "AlturaDeposito1", QRect(103, 111, 60, 121));
    AlturaDeposito2 = nivel(m, "AlturaDeposito2", QRect(463, 111, 60, 121));
    AlturaDeposito3 = nivel(m, "AlturaDeposito3", QRect(270, 373, 84, 167));
    imaxe(m, QStringLiteral(":/pictures/plants/mezcladora/serpentin.svg"), QRect(248, 500, 128, 40),
          QStringLiteral("Serpentin"));
    NivelDeposito1 = caixaTexto(m, "NivelDeposito1", QRect(192, 64, 69, 27));
    NivelDeposito2 = caixaTexto(m, "NivelDeposito2", QRect(363, 64, 69, 27));
    ED_Temperatura = caixaTexto(m, "ED_Temperatura", QRect(420, 383, 69, 27));
    texto(m, QT_TRANSLATE_NOOP("Tfrm_mezclado", "ºC"), QRect(493, 386, 30, 20));
    imaxe(m, QStringLiteral(":/pictures/plants/mezcladora/termometro.svg"), QRect(396, 375, 20, 44),
          QStringLiteral("Termometro"));

    static const QPoint valvulas[5] = {{27, 34}, {542, 34}, {182, 254}, {387, 254}, {362, 570}};
    static const QPoint rotulos[5] = {{88, 38}, {512, 38}, {200, 232}, {405, 232}, {380, 548}};
    for (int i = 0; i < 5; ++i) {
        V[i] = imaxeLista(m, QStringLiteral("V%1").arg(i + 1), listaValvulas(), QRect(valvulas[i], QSize(56, 44)));
        texto(m, definicion().lidas[i].texto, QRect(rotulos[i], QSize(30, 20)));
    }
    Valvula = new TuEKnob(m);
    Valvula->setObjectName(QStringLiteral("Valvula"));
    Valvula->setGeometry(389, 439, 120, 112);
    Valvula->setRange(0, 100);
    Valvula->setEnabled(false); // it shows the heating power the PLC sets
    F1 = imaxeLista(m, QStringLiteral("F1"), listaDetector(), QRect(200, 524, 46, 16));
    texto(m, QT_TRANSLATE_NOOP("Tfrm_mezclado", "FC1"), QRect(196, 543, 30, 18));
    L1 = new TindLed(m);
    L1->setObjectName(QStringLiteral("L1"));
    L1->setGeometry(229, 543, 17, 17);
    L1->setLedColorOn(QColor(0x00, 0xff, 0x00));  // lime
    L1->setLedColorOff(QColor(0x00, 0x80, 0x00)); // green

    // ---- the operator panel: B1 and B2 on the shared release, B3..B7 each on its own
    QWidget *p = Panel_Mando;
    Btn_Adiante = pulsador(p, "Btn_Adiante", QStringLiteral(":/pictures/common/pulsador_verde.svg"),
                           QRect(24, 26, 44, 44), sMarcha);
    Btn_Emergencia = pulsador(p, "Btn_Emergencia", QStringLiteral(":/pictures/common/pulsador_vermello.svg"),
                              QRect(88, 26, 44, 44), sParo, 1);
    texto(p, QT_TRANSLATE_NOOP("Tfrm_mezclado", "B1"), QRect(24, 70, 44, 18))->setAlignment(Qt::AlignCenter);
    texto(p, QT_TRANSLATE_NOOP("Tfrm_mezclado", "B2"), QRect(88, 70, 44, 18))->setAlignment(Qt::AlignCenter);
    for (int i = 0; i < 5; ++i) {
        auto *b = new QToolButton(p);
        b->setObjectName(QStringLiteral("SPB%1").arg(i + 1));
        b->setGeometry(14 + 62 * i, 92, 54, 32);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(30, 5));
        b->setIcon(QIcon(listaRect().pixmap(0)));
        botonPropio(b, sB3 + i, qPrintable(QStringLiteral("TimerB%1").arg(i + 3)), 1,
                    [b](bool on) { b->setIcon(QIcon(listaRect().pixmap(on ? 1 : 0))); });
        SPB[i] = b;
        CHK[i] = new QCheckBox(p);
        CHK[i]->setObjectName(QStringLiteral("CHK%1").arg(i + 1));
        CHK[i]->setGeometry(14 + 62 * i, 126, 56, 20);
        connect(CHK[i], &QCheckBox::toggled, this, [this, i](bool on) { BotonPropioInterruptor(i, on); });
    }
    retranslateUi();
}

void Tfrm_mezclado::retranslatePlanta()
{
    for (int i = 0; i < 5; ++i) {
        SPB[i]->setText(trPlanta(rotulosSPB[i]));
        CHK[i]->setText(trPlanta(rotulosCHK[i]));
    }
}

void Tfrm_mezclado::CHK1Click() { BotonPropioInterruptor(0, CHK[0]->isChecked()); }
void Tfrm_mezclado::CHK2Click() { BotonPropioInterruptor(1, CHK[1]->isChecked()); }
void Tfrm_mezclado::CHK3Click() { BotonPropioInterruptor(2, CHK[2]->isChecked()); }
void Tfrm_mezclado::CHK4Click() { BotonPropioInterruptor(3, CHK[3]->isChecked()); }
void Tfrm_mezclado::CHK5Click() { BotonPropioInterruptor(4, CHK[4]->isChecked()); }

int Tfrm_mezclado::k() const { return Cmb_Caudal->currentIndex() + 1; }

void Tfrm_mezclado::FormShow()
{
    PlantWindow::FormShow(); // controls at rest, LeeIni
    F1->setPicture(0);
    Temperatura = 0;
}

// ---------------------------------------------------------------- tanks

// Empty: at 0 (no step leaves a tank below it; a level set below it is empty as well).
bool Tfrm_mezclado::baleiro(double nivel) { return nivel <= 0; }

// A filling step is not held to 100: a tank at 99.9 filled by 2.0 stands at 101.9.
void Tfrm_mezclado::sube(TcySimpleGauge *g, double taxa) { enche(g, taxa * k()); }

void Tfrm_mezclado::enche(TcySimpleGauge *g, double cantidade)
{
    if (g->position() < 100)
        g->setPosition(g->position() + cantidade);
}

// A tank gives what it has, at most a step: it never goes below 0. What left it, as the
// gauge holds the level.
double Tfrm_mezclado::baixa(TcySimpleGauge *g, double taxa)
{
    const double antes = g->position();
    if (baleiro(antes))
        return 0;
    g->setPosition(std::max(0.0, antes - taxa * k()));
    return antes - g->position();
}

void Tfrm_mezclado::ponBaixo(bool on)
{
    F1->setPicture(on ? 1 : 0);
    L1->setLedValue(on);
    estado().SinalS[sNivelbajo] = on ? 1 : 0;
}

void Tfrm_mezclado::regrasDepositos()
{
    const Sinais &e = estado().SinalE;
    const bool v1 = e[eV1] > 0, v2 = e[eV2] > 0, v3 = e[eV3] > 0, v4 = e[eV4] > 0, v5 = e[eV5] > 0;
    // One rule after the other, each on the levels the rules before it left. What tanks 1
    // and 2 give tank 3 in this tick: tank 3 takes 0.1 x k for the 0.2 x k a tank loses, so
    // half of what the tank lost, also in the tick that empties it; a tank whose inlet is open
    // keeps its level and passes 0.1 x k on while it has liquid. A tank that gave nothing
    // feeds nothing, and with both valves open tank 3 takes what the other one gives.
    double da1 = 0, da2 = 0;
    const double paso3 = 0.1 * k();
    if (v1 && !v3)
        SubeDeposito1();
    if (!v1 && v3)
        da1 = baixa(AlturaDeposito1, 0.2) / 2;
    if (v2 && !v4)
        SubeDeposito2();
    if (!v2 && v4)
        da2 = baixa(AlturaDeposito2, 0.2) / 2;
    if (v1 && v3 && !baleiro(AlturaDeposito1->position()))
        da1 = paso3;
    if (v2 && v4 && !baleiro(AlturaDeposito2->position()))
        da2 = paso3;
    const bool alimenta1 = da1 > 0, alimenta2 = da2 > 0;
    if (v3 && !v4 && alimenta1)
        enche(AlturaDeposito3, da1);
    if (!v3 && v4 && alimenta2)
        enche(AlturaDeposito3, da2);
    if (v3 && v4 && alimenta1 && alimenta2)
        enche(AlturaDeposito3, da1 + da2);
    if (v3 && v4 && alimenta1 && !alimenta2)
        enche(AlturaDeposito3, da1);
    if (v3 && v4 && !alimenta1 && alimenta2)
        enche(AlturaDeposito3, da2);
    if (v5 && !baleiro(AlturaDeposito3->position()))
        BaixaDeposito3();
}

void Tfrm_mezclado::temperatura()
{
    if (Temperatura <= 0)
        Temperatura = 0;
    // A fuller tank heats and cools more slowly; at a constant power P it settles at (P / 10)^2.
    const double d = 9 * AlturaDeposito3->position() / 100 + 1;
    Temperatura += (Valvula->position() - 10 * std::sqrt(Temperatura)) / (10 * d);
    qbox::showText(*ED_Temperatura, QLocale::system().toString(Temperatura, 'f', 2));
    // Aqua when cold, red at 100; each component kept to its low 8 bits.
    const auto c = int32_t(std::trunc(Temperatura * 255 / 100));
    AlturaDeposito3->setLitColor(QColor(uint8_t(c), uint8_t(255 - c), uint8_t(255 - c)));
}

// The three words: levels of tanks 1 and 2 and the temperature, through the frame's scaling,
// which holds a value outside 0..100 % to the word's range instead of letting it wrap.
void Tfrm_mezclado::EscribeAnaloxicas()
{
    const double valores[3] = {AlturaDeposito1->position(), AlturaDeposito2->position(), Temperatura};
    for (int i = 0; i < 3; ++i)
        ponEntradaAnaloxica(i, valores[i]);
}

void Tfrm_mezclado::ActualizaSensores() { ponBaixo(baleiro(AlturaDeposito3->position())); }

// ---------------------------------------------------------------- data tick

void Tfrm_mezclado::TimerDatosTimer()
{
    // 1-2: the output byte and the heating power, shown by the knob within 0..100.
    LeSaidas();
    Valvula->setPosition(saidaAnaloxica(0));
    // 3: the valves.
    Desempaqueta();
    for (int i = 0; i < 5; ++i)
        V[i]->setPicture(estado().SinalE[eV1 + i] > 0 ? 1 : 0);
    // 4-6: the tanks, their texts and FC1 (tank 3 empty).
    regrasDepositos();
    const QLocale loc = QLocale::system();
    qbox::showText(*NivelDeposito1, loc.toString(AlturaDeposito1->position(), 'f', 2));
    qbox::showText(*NivelDeposito2, loc.toString(AlturaDeposito2->position(), 'f', 2));
    ActualizaSensores();
    // 7-8
    temperatura();
    // 9-11: the input byte and the three words.
    escribeEntradasPlanta();
}
