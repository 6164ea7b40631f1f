/*
 * Builds the traffic-light plant window. A PlantDefinition lists eleven lamps the plant reads and
 * three signals it produces: start, stop and emergency. That definition and the shared
 * EstadoMaqueta live in function-local statics, so every window uses the same ones. The
 * constructor draws grass, two roads, lamps, trees and the operator panel on the PlantWindow
 * panels. On each cycle RegrasMaqueta calls ProcesaEntradas, which lights each lamp from its
 * SinalE entry. FormShow runs the base show and then picks the tree picture for the season of the
 * date that reloxo returns.
 */
#include "semaforo.h"

#include "widgets/leds.h"
#include "widgets/panels.h"
#include "widgets/picturelists.h"
#include "widgets/shapes.h"

#include <QLabel>
#include <QToolButton>

namespace {

// Built once, through definicionSemaforo, which keeps the result in a static.
PlantDefinition define()
{
    using T = PlantDefinition::Tipo;
    PlantDefinition d;
    d.contexto = "Tfrm_semaforo";
    d.caption = QT_TRANSLATE_NOOP("Tfrm_semaforo", "Semáforo");
    d.seccion = QStringLiteral("Semaforo");
    d.alturaCliente = 748;
    // Lamps 1..8 on the first output byte, 9..11 on the second.
    d.lidas = {{QT_TRANSLATE_NOOP("Tfrm_semaforo", "RC1"), nullptr, 1}, {QT_TRANSLATE_NOOP("Tfrm_semaforo", "AC1"), nullptr, 1}, {QT_TRANSLATE_NOOP("Tfrm_semaforo", "VC1"), nullptr, 1},
               {QT_TRANSLATE_NOOP("Tfrm_semaforo", "RP1"), nullptr, 1}, {QT_TRANSLATE_NOOP("Tfrm_semaforo", "VP1"), nullptr, 1}, {QT_TRANSLATE_NOOP("Tfrm_semaforo", "RC2"), nullptr, 1},
               {QT_TRANSLATE_NOOP("Tfrm_semaforo", "AC2"), nullptr, 1}, {QT_TRANSLATE_NOOP("Tfrm_semaforo", "VC2"), nullptr, 1}, {QT_TRANSLATE_NOOP("Tfrm_semaforo", "RP2"), nullptr, 2},
               {QT_TRANSLATE_NOOP("Tfrm_semaforo", "VP2"), nullptr, 2}, {QT_TRANSLATE_NOOP("Tfrm_semaforo", "AC3"), nullptr, 2}};
    d.producidas = {{QT_TRANSLATE_NOOP("Tfrm_semaforo", "Marcha")}, {QT_TRANSLATE_NOOP("Tfrm_semaforo", "Paro")}, {QT_TRANSLATE_NOOP("Tfrm_semaforo", "Emergencia")}};
    // Key order: the three produced signals, then the eleven lamps in table order, then IB and QB.
    d.ordeClaves = {QStringLiteral("Marcha"), QStringLiteral("Paro"), QStringLiteral("Emergencia"),
                    QStringLiteral("RC1"),    QStringLiteral("AC1"),  QStringLiteral("VC1"),
                    QStringLiteral("RP1"),    QStringLiteral("VP1"),  QStringLiteral("RC2"),
                    QStringLiteral("AC2"),    QStringLiteral("VC2"),  QStringLiteral("RP2"),
                    QStringLiteral("VP2"),    QStringLiteral("AC3"),  QStringLiteral("IB"),
                    QStringLiteral("QB")};
    // Groups follow the byte split: lamps 1..8, lamps 9..11, then produced signals 1..3.
    d.grupos = {{T::lidas, 1, 8}, {T::lidas, 9, 11}, {T::producidas, 1, 3}};
    d.remarcados = {{T::lidas, 1, 11}};
    d.bytesSaidas = 2;
    d.NumSaidas = 2;
    // 65535 is the largest value two output bytes can hold (16 bits).
    d.rangoQB = {0, 65535, 0};
    d.tituloQB = QT_TRANSLATE_NOOP("Tfrm_semaforo", "Salidas");
    d.tituloIB = QT_TRANSLATE_NOOP("Tfrm_semaforo", "Entradas");
    d.nomeMenu = "MnuPrincipal";
    d.nomeSalir = "Mnu_Salir";
    // Panel rectangles as x, y, width, height inside the client area.
    d.geoMaqueta = {24, 17, 632, 712};
    d.geoMando = {664, 17, 330, 248};
    d.geoConfiguracion = {664, 273, 330, 456};
    return d;
}

// A lamp on the plant: its kind, its place, and the picture stem of a picture lamp.
struct Lampada {
    TAdvLed::LedKind kind;
    int x, y;
    const char *glifo;
};
// Indexed by lamp number minus one, in the same order as d.lidas, because ponLampadas takes each
// lamp's name from d.lidas at the same index. Only lkCustom entries carry a picture stem; the
// others use the LED's own colour.
constexpr Lampada lampadasPlanta[Tfrm_semaforo::lampadas] = {
    {TAdvLed::lkRedLight, 528, 376, nullptr},    {TAdvLed::lkYellowLight, 528, 405, nullptr},
    {TAdvLed::lkGreenLight, 528, 434, nullptr},  {TAdvLed::lkCustom, 528, 477, "plants/semaforo/peon_vermello"},
    {TAdvLed::lkCustom, 528, 519, "plants/semaforo/peon_verde"}, {TAdvLed::lkRedLight, 323, 384, nullptr},
    {TAdvLed::lkYellowLight, 292, 384, nullptr}, {TAdvLed::lkGreenLight, 260, 384, nullptr},
    {TAdvLed::lkCustom, 217, 384, "plants/semaforo/peon_vermello"},
    {TAdvLed::lkCustom, 174, 384, "plants/semaforo/peon_verde"},
    {TAdvLed::lkCustom, 479, 376, "plants/semaforo/ambar"},
};
// Trees in the four corners of the crossing.
constexpr QPoint arboresPlanta[Tfrm_semaforo::arbores] = {{30, 50},   {150, 120}, {270, 40},  {500, 40},
                                                           {556, 150}, {40, 470},  {160, 560}, {290, 630},
                                                           {520, 580}, {300, 470}};
// Asphalt grey shared by both roads in estrada.
const QColor asfalto(0x6b, 0x70, 0x75);
} // namespace

// A function-local static: built on the first call from the definition and shared by every window
// of this plant.
EstadoMaqueta &Tfrm_semaforo::estadoModulo()
{
    static EstadoMaqueta e(definicionSemaforo());
    return e;
}

// Initialised once, on first use, from define().
const PlantDefinition &Tfrm_semaforo::definicionSemaforo()
{
    static const PlantDefinition d = define();
    return d;
}

std::function<QDate()> &Tfrm_semaforo::reloxo()
{
    // Returned by reference, so assigning to it replaces the date source for every later
    // ControlaEstacion call.
    static std::function<QDate()> r = [] { return QDate::currentDate(); };
    return r;
}

int Tfrm_semaforo::estacion(int d)
{
    if (d >= 80 && d <= 171)
        return 0;
    if (d >= 172 && d <= 263)
        return 1;
    if (d >= 264 && d <= 354)
        return 2;
    return 3;
}

// The configuration panel must be built first, because the labels below are placed in its rows,
// which are spaced 26 px apart starting at y 54.
Tfrm_semaforo::Tfrm_semaforo(QWidget *owner, ImaxeES &io) : PlantWindow(owner, io, definicionSemaforo(), estadoModulo())
{
    construeConfiguracion();
    // The start byte serves both output bytes: which combos take which byte, told left of the
    // bar that joins them, at the rows of the first byte (RC1..VC2) and of the second.
    texto(Panel_Configuracion, QT_TRANSLATE_NOOP("Tfrm_semaforo", "Byte 0"), QRect(12, 54 + 3 * 26, 80, 22));
    texto(Panel_Configuracion, QT_TRANSLATE_NOOP("Tfrm_semaforo", "Byte 1"), QRect(12, 54 + 9 * 26, 80, 22));
    // Placed below the eleven lamp rows plus a gap: 54 + 286 + 60 = 400.
    texto(Panel_Configuracion, QT_TRANSLATE_NOOP("Tfrm_semaforo", "Byte"), QRect(12, 54 + 11 * 26 + 12 + 48, 80, 22));

    Panel_Maqueta->setColor(QColor(0x9f, 0xc2, 0x7f)); // grass
    estrada();
    ponLampadas();
    // Each tree is only a 60×60 image slot here. ControlaEstacion fills in its picture when the
    // window is shown.
    for (int k = 0; k < arbores; ++k) {
        arbol_[k] = new TImage(Panel_Maqueta);
        arbol_[k]->setObjectName(QStringLiteral("Arbol%1").arg(k + 1));
        arbol_[k]->setGeometry(arboresPlanta[k].x(), arboresPlanta[k].y(), 60, 60);
    }

    // ---- the operator panel
    auto *caixa = new TplRectShape(Panel_Mando);
    caixa->setObjectName(QStringLiteral("Caixa"));
    caixa->setGeometry(12, 36, 300, 176);
    caixa->setRadius(10);
    caixa->setBrushColor(QColor(0x9a, 0xa3, 0xab));
    // boton places the label 10 px below the button's top, at x 76. The last argument is the
    // produced signal that the press drives.
    Btn_Adiante = boton("Btn_Adiante", "pulsador_verde", QT_TRANSLATE_NOOP("Tfrm_semaforo", "Pulsador de marcha"), 48, sMarcha);
    Btn_Atras = boton("Btn_Atras", "pulsador_vermello", QT_TRANSLATE_NOOP("Tfrm_semaforo", "Pulsador de paro"), 104, sParo);
    // The mushroom sits in the same column as the push buttons, below them, and drives signal 3.
    seta(Panel_Mando, QRect(24, 161, 40, 40), sEmergencia);
    texto(Panel_Mando, QT_TRANSLATE_NOOP("Tfrm_semaforo", "Parada emergencia"), QRect(76, 171, 200, 20));

    retranslateUi();
}

void Tfrm_semaforo::estrada()
{
    QWidget *m = Panel_Maqueta;
    // Mouse-transparent, so clicks on the road pass through to the widget underneath.
    auto area = [&](const char *nome, const QRect &geo, const QColor &c) {
        auto *p = new TBCPanel(m);
        p->setObjectName(QLatin1String(nome));
        p->setGeometry(geo);
        p->setColor(c);
        p->setAttribute(Qt::WA_TransparentForMouseEvents);
        return p;
    };
    // A white road marking, also transparent to the mouse.
    auto marca = [&](const QRect &geo) {
        auto *r = new TplRectShape(m);
        r->setGeometry(geo);
        r->setBrushColor(Qt::white);
        r->setPenColor(Qt::white);
        r->setAttribute(Qt::WA_TransparentForMouseEvents);
    };
    // The two roads: one down the plant, one across it.
    area("Estrada1", QRect(380, 24, 90, 688), asfalto);
    area("Estrada2", QRect(0, 260, 632, 90), asfalto);
    // Centre lines, broken, clear of the junction.
    for (int y = 34; y < 240; y += 30)
        marca(QRect(423, y, 4, 16));
    // Ten dashes, from y 420 to 690, below the junction.
    for (int y = 420; y < 700; y += 30)
        marca(QRect(423, y, 4, 16));
    // Eleven dashes, ending at x 326, left of the road down, which starts at 380.
    for (int x = 10; x < 340; x += 30)
        marca(QRect(x, 303, 16, 4));
    for (int x = 510; x < 630; x += 30)
        marca(QRect(x, 303, 16, 4));
    // Zebra crossings before the junction, where the pedestrian lamps stand.
    for (int x = 386; x < 466; x += 14)
        marca(QRect(x, 362, 8, 36));
    for (int y = 266; y < 346; y += 14)
        marca(QRect(346, y, 30, 8)); // crossing of the road across, left of the junction
    // Stop lines.
    marca(QRect(425, 402, 45, 4));
    marca(QRect(340, 260, 4, 45));
    // Lane arrows.
    imaxe(m, QStringLiteral(":/pictures/plants/semaforo/frecha_recta.svg"), QRect(440, 430, 24, 48), "Frecha1");
    imaxe(m, QStringLiteral(":/pictures/plants/semaforo/frecha_xiro.svg"), QRect(270, 306, 40, 48), "Frecha2");
}

// The boxes are created before the lamps, so the lamps, created later as siblings, are drawn on
// top of them.
void Tfrm_semaforo::ponLampadas()
{
    QWidget *m = Panel_Maqueta;
    // The boxes the lamps stand on: lamps 1-3, 4-5, 11, 6-8 and 9-10.
    const QRect caixas[] = {{524, 372, 33, 91}, {524, 473, 33, 75}, {475, 372, 33, 33},
                            {256, 380, 96, 33}, {170, 380, 76, 33}};
    for (const QRect &r : caixas) {
        auto *c = new TplRectShape(m);
        c->setGeometry(r);
        c->setRadius(6);
        c->setBrushColor(QColor(0x3a, 0x3f, 0x44));
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The object names Led_1..Led_11 are how ProcesaEntradas finds each lamp again.
    for (int i = 1; i <= lampadas; ++i) {
        const Lampada &l = lampadasPlanta[i - 1];
        auto *led = new TAdvLed(m);
        led->setObjectName(QStringLiteral("Led_%1").arg(i));
        led->setGeometry(l.x, l.y, 25, 25);
        led->setKind(l.kind);
        // For a picture lamp, QStringList::value gives an empty string for any glyph the list
        // lacks.
        if (l.glifo) {
            const QStringList g = qbox::pictures::lampGlyphs(QLatin1String(l.glifo));
            led->setGlyphs(g.value(0), g.value(1), g.value(2));
        }
        // The layout's states: the red car lamps and the picture lamps off, amber and green dark.
        const bool apagado = l.kind == TAdvLed::lkYellowLight || l.kind == TAdvLed::lkGreenLight;
        led->setState(apagado ? TAdvLed::lsDisabled : TAdvLed::lsOff);
        // Only the amber picture lamp, AC3, gets a blink duration.
        if (i == 11)
            led->setBlinkDuration(500);
        led_[i - 1] = led;
        // Its name beside it: right of the column by the road down, under the row by the road across.
        const char *nome = definicion().lidas[i - 1].texto;
        // Lamp 6 at (323,384) is on the row of the road across, so its name goes under it at
        // (319,414). Lamp 11 at (479,376) gets (477,406). Lamp 1 at (528,376) gets its name on the
        // right, at (560,380). Lamp 4 has y ≥ 384 but x ≥ 400, so it also takes the right-hand
        // branch.
        QLabel *t = l.y >= 384 && l.x < 400 ? texto(m, nome, QRect(l.x - 4, 414, 34, 18))
                    : i == 11              ? texto(m, nome, QRect(l.x - 2, 346 + 60, 34, 18))
                                           : texto(m, nome, QRect(l.x + 32, l.y + 4, 34, 18));
        t->setAlignment(Qt::AlignCenter);
        t->setStyleSheet(QStringLiteral("font-weight: bold"));
    }
}

// The label and the button share the same top offset, so each y gives one row of the panel.
QToolButton *Tfrm_semaforo::boton(const char *nome, const char *picture, const char *text, int y, int sinal)
{
    texto(Panel_Mando, text, QRect(76, y + 10, 200, 20));
    return pulsador(Panel_Mando, nome, QStringLiteral(":/pictures/common/%1.svg").arg(QLatin1String(picture)),
                    QRect(24, y, 40, 40), sinal);
}

void Tfrm_semaforo::FormShow()
{
    PlantWindow::FormShow(); // controls at rest, PonMarcaPLC, LeeIni
    // Runs after the base show, so the season is picked from the clock each time the window opens.
    ControlaEstacion();
}

void Tfrm_semaforo::ControlaEstacion()
{
    // The inner call runs the stored function; its date's day of the year selects the picture
    // index.
    const int k = estacion(reloxo()().dayOfYear());
    const QPixmap p = qbox::pictures::listaArbores().pixmap(k);
    for (TImage *a : arbol_)
        a->setPixmap(p.scaled(a->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void Tfrm_semaforo::ProcesaEntradas()
{
    // Lamp i reads SinalE[i], so the signals are 1-based. Any nonzero value turns the lamp on.
    // This also replaces the lsDisabled starting state of the amber and green lamps on the first
    // cycle.
    for (int i = 1; i <= lampadas; ++i)
        if (auto *l = control<TAdvLed>(QStringLiteral("Led_%1").arg(i)))
            l->setState(estado().SinalE[i] != 0 ? TAdvLed::lsOn : TAdvLed::lsOff);
}

// The plant has no moving parts, so each cycle only refreshes the lamps from the PLC outputs.
void Tfrm_semaforo::RegrasMaqueta() { ProcesaEntradas(); }
