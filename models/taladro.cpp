/*
 * Simulates a machining station: a drill and a countersink on vertical cylinders A and B, and a
 * conveyor of ten pieces on blocks, pushed step by step by horizontal cylinder C. There are also
 * eight limit switches with lamps, a piece-feed selector and two tool-replacement buttons. The
 * definition and the Estacion state are function-local statics that every window shares, and
 * FormShow resets them. Each cycle, RegrasMaqueta reads the PLC outputs in SinalE, switches the
 * spindles, enables motion timers, breaks tools and marks machined pieces. The motion timers then
 * move the widgets and write the limit-switch signals into SinalS through ponFc. A piece's
 * EstadoPeza value also serves as its picture index: -1 means no piece, 0 raw, 1 drilled, 2
 * drilled then countersunk, 3 countersunk only.
 */
#include "taladro.h"

#include "widgets/leds.h"
#include "widgets/panels.h"
#include "widgets/picturelists.h"
#include "widgets/selector.h"
#include "widgets/shapes.h"

#include <QComboBox>
#include <algorithm>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace {
// The plant reads eight outputs, Q0..Q7, which are the spindles and the two directions of
// cylinders A, B and C. It produces eleven inputs, I0..I10: the push buttons and the limit
// switches.
PlantDefinition define()
{
    PlantDefinition d;
    d.contexto = "Tfrm_taladro";
    d.caption = QT_TRANSLATE_NOOP("Tfrm_taladro", "Mecanizado");
    d.seccion = QStringLiteral("Mecanizado");
    d.alturaCliente = 748;
    d.lidas = {{QT_TRANSLATE_NOOP("Tfrm_taladro", "Taladro"), "Q0"}, {QT_TRANSLATE_NOOP("Tfrm_taladro", "Avellanadora"), "Q1"}, {QT_TRANSLATE_NOOP("Tfrm_taladro", "A+"), "Q2"}, {QT_TRANSLATE_NOOP("Tfrm_taladro", "A-"), "Q3"},
               {QT_TRANSLATE_NOOP("Tfrm_taladro", "B+"), "Q4"},      {QT_TRANSLATE_NOOP("Tfrm_taladro", "B-"), "Q5"},           {QT_TRANSLATE_NOOP("Tfrm_taladro", "C+"), "Q6"}, {QT_TRANSLATE_NOOP("Tfrm_taladro", "C-"), "Q7"}};
    d.producidas = {{QT_TRANSLATE_NOOP("Tfrm_taladro", "P1"), "I0"},   {QT_TRANSLATE_NOOP("Tfrm_taladro", "P2"), "I1"},   {QT_TRANSLATE_NOOP("Tfrm_taladro", "PE"), "I2"},   {QT_TRANSLATE_NOOP("Tfrm_taladro", "FcA-"), "I3"},
                    {QT_TRANSLATE_NOOP("Tfrm_taladro", "FcA+"), "I4"}, {QT_TRANSLATE_NOOP("Tfrm_taladro", "FcB-"), "I5"}, {QT_TRANSLATE_NOOP("Tfrm_taladro", "FcB+"), "I6"}, {QT_TRANSLATE_NOOP("Tfrm_taladro", "FcC-"), "I7"},
                    {QT_TRANSLATE_NOOP("Tfrm_taladro", "FcC+"), "I8"}, {QT_TRANSLATE_NOOP("Tfrm_taladro", "FcTal."), "I9"}, {QT_TRANSLATE_NOOP("Tfrm_taladro", "FcAv."), "I10"}};
    // Key order: inputs I0..I10, then outputs Q0..Q7, then IB and QB.
    for (int i = 0; i <= 10; ++i)
        d.ordeClaves << QStringLiteral("I%1").arg(i);
    for (int i = 0; i <= 7; ++i)
        d.ordeClaves << QStringLiteral("Q%1").arg(i);
    d.ordeClaves << QStringLiteral("IB") << QStringLiteral("QB");
    // The input combos carry fourteen items in the layout and sixteen once relabelled.
    d.itemsProducidas = 14;
    d.remarcados = {{PlantDefinition::Tipo::producidas, 1, 11}};
    // Eleven inputs do not fit in one byte, so the inputs take two.
    d.bytesEntradas = 2;
    d.NumEntradas = 2;
    d.tituloIB = QT_TRANSLATE_NOOP("Tfrm_taladro", "Byte");
    d.tituloQB = QT_TRANSLATE_NOOP("Tfrm_taladro", "Byte");
    d.nomeMenu = "MnuMecanizado";
    d.nomeConectar = "Mnu_Conectar";
    d.nomeSalir = "MnuSair";
    d.geoMaqueta = QRect(24, 16, 664, 711);
    d.geoMando = QRect(703, 16, 304, 224);
    d.geoConfiguracion = QRect(703, 248, 304, 479);
    return d;
}

// Builds a resource path; for example, pic("taco") gives ":/pictures/plants/taladro/taco.svg".
QString pic(const char *n) { return QStringLiteral(":/pictures/plants/taladro/%1.svg").arg(QLatin1String(n)); }

// A flat coloured rectangle. It is mouse-transparent, so clicks reach what lies beneath it.
TplRectShape *forma(QWidget *parent, const char *nome, const QRect &geo, const QColor &c)
{
    auto *s = new TplRectShape(parent);
    s->setObjectName(QLatin1String(nome));
    s->setGeometry(geo);
    s->setBrushColor(c);
    s->setAttribute(Qt::WA_TransparentForMouseEvents);
    return s;
}

// The image keeps the address of the list, so the list must outlive the image. The lists below are
// statics for that reason. Picture -1 is used for a conveyor slot with no piece.
TImage *lista(QWidget *parent, const QString &nome, const QRect &geo, const qbox::ImageList &l, int picture)
{
    auto *i = new TImage(parent);
    i->setObjectName(nome);
    i->setGeometry(geo);
    i->setList(&l);
    i->setPicture(picture);
    return i;
}

// Each list is loaded once, on first use, and lives until the program exits.
const qbox::ImageList &listaTaladro()
{
    static const qbox::ImageList l = qbox::pictures::imaxesTaladro();
    return l;
}
const qbox::ImageList &listaAvellanadora()
{
    static const qbox::ImageList l = qbox::pictures::imaxesAvellanadora();
    return l;
}
const qbox::ImageList &listaPeza()
{
    static const qbox::ImageList l = qbox::pictures::imaxesPeza();
    return l;
}
const qbox::ImageList &listaLeva()
{
    static const qbox::ImageList l = qbox::pictures::imaxesLeva();
    return l;
}
} // namespace

EstadoMaqueta &Tfrm_taladro::estadoModulo()
{
    static EstadoMaqueta e(definicionTaladro());
    return e;
}

const PlantDefinition &Tfrm_taladro::definicionTaladro()
{
    static const PlantDefinition d = define();
    return d;
}

// Shared by all windows of this plant and kept across reopenings; FormShow puts it back at rest.
Tfrm_taladro::Estacion &Tfrm_taladro::estacion()
{
    static Estacion e;
    return e;
}

// dispoConfiguracion walks the widgets created by construeConfiguracion and reads SpinIB and
// SpinQB, so it has to run after it.
Tfrm_taladro::Tfrm_taladro(QWidget *owner, ImaxeES &io) : PlantWindow(owner, io, definicionTaladro(), estadoModulo())
{
    construeConfiguracion();
    dispoConfiguracion();

    // ---- the station
    QWidget *m = Panel_Maqueta;
    Bastidor = imaxe(m, pic("bastidor"), QRect(211, 169, 36, 226), QStringLiteral("Bastidor"));
    const QColor rod(0xc8, 0xcd, 0xd2);
    // Each tool is a cylinder support, a rod, a body and the tool picture. baixa and sube move the
    // rod, body and tool together, 10 px per tick.
    Soporte1 = imaxe(m, pic("cilindro_vertical"), QRect(127, 103, 50, 36), QStringLiteral("Soporte1"));
    Vastago1 = forma(m, "Vastago1", QRect(150, 139, 5, 110), rod);
    CorpoTaladro = imaxe(m, pic("corpo_taladro"), QRect(146, 190, 78, 110), QStringLiteral("CorpoTaladro"));
    Taladro = lista(m, QStringLiteral("Taladro"), QRect(180, 300, 18, 62), listaTaladro(), 0);
    Soporte2 = imaxe(m, pic("cilindro_vertical"), QRect(291, 103, 50, 36), QStringLiteral("Soporte2"));
    Vastago2 = forma(m, "Vastago2", QRect(303, 139, 5, 110), rod);
    CorpoAvellanadora = imaxe(m, pic("corpo_avellanadora"), QRect(235, 190, 78, 110), QStringLiteral("CorpoAvellanadora"));
    Avellanadora = lista(m, QStringLiteral("Avellanadora"), QRect(260, 300, 18, 51), listaAvellanadora(), 0);

    Cinta = forma(m, "Cinta", QRect(0, 459, 662, 16), QColor(0x4a, 0x4f, 0x55));
    // The pawls sit 80 px apart, at x 27, 107, …, 587. When the conveyor turns they wrap from 667
    // back to 27, so this spacing holds.
    for (int k = 1; k <= 8; ++k)
        Leva[k] = lista(m, QStringLiteral("Leva%1").arg(k), QRect(27 + 80 * (k - 1), 474, 16, 16), listaLeva(), 0);
    // Blocks and pieces start off the panel to the left: piece k at x 11 − 80k, so piece 1 is at
    // −69 and piece 10 at −789. All start empty, with picture −1.
    for (int k = 1; k <= 10; ++k) {
        Tacos[k] = new TImage(pic("taco"), m);
        Tacos[k]->setObjectName(QStringLiteral("Tacos%1").arg(k));
        Tacos[k]->setGeometry(1 - 80 * k, 435, 55, 25);
        Pieza[k] = lista(m, QStringLiteral("Pieza_%1").arg(k), QRect(11 - 80 * k, 425, 35, 35), listaPeza(), -1);
    }
    // Cylinder C's rod starts at x 72. The carriage timers treat 72 as retracted and 152 as
    // extended.
    Soporte3 = imaxe(m, pic("cilindro_horizontal"), QRect(32, 493, 40, 31), QStringLiteral("Soporte3"));
    Vastago3 = forma(m, "Vastago3", QRect(72, 506, 110, 5), rod);
    Empuxe = forma(m, "Empuxe", QRect(181, 482, 5, 51), QColor(0xc0, 0xc0, 0xc0)); // silver

    // Limit switches with their lamps and names. The lamps of cylinder C hang under their
    // switches; the others stand beside them, away from the tool: on the right of the
    // countersink's switches, on the left of the drill's (the drill's head comes down
    // right beside those), each with its name on the far side of the lamp.
    struct Fc {
        int x, y;
        const char *texto;
        int lx, ly;
    };
    static const Fc fcs[8] = {{175, 540, QT_TRANSLATE_NOOP("Tfrm_taladro", "FcC-"), 180, 565}, {254, 540, QT_TRANSLATE_NOOP("Tfrm_taladro", "FcC+"), 259, 565},
                              {125, 269, QT_TRANSLATE_NOOP("Tfrm_taladro", "FcA-"), 113, 274}, {124, 349, QT_TRANSLATE_NOOP("Tfrm_taladro", "FcA+"), 112, 354},
                              {292, 269, QT_TRANSLATE_NOOP("Tfrm_taladro", "FcB-"), 316, 274}, {292, 349, QT_TRANSLATE_NOOP("Tfrm_taladro", "FcB+"), 316, 354},
                              {132, 388, QT_TRANSLATE_NOOP("Tfrm_taladro", "FcTal."), 120, 398}, {292, 388, QT_TRANSLATE_NOOP("Tfrm_taladro", "FcAv."), 314, 398}};
    // Lamps L1..L8 are those of FcA-, FcA+, FcB-, FcB+, FcC-, FcC+, FcTal, FcAv.
    static const int lampada[8] = {5, 6, 1, 2, 3, 4, 7, 8};
    for (int k = 0; k < 8; ++k) {
        const Fc &f = fcs[k];
        imaxe(m, QStringLiteral(":/pictures/common/final_carreira.svg"), QRect(f.x, f.y, 20, 24),
              QStringLiteral("FC%1").arg(k + 1));
        // The switches of cylinder B and the countersink presence switch have x > 200 and y < 500,
        // so their names go to the right. FcC+ (254,540) fails the y test.
        const bool dereita = f.x > 200 && f.y < 500;
        // On the right, the name starts at the larger of x+24 and lx+12; for FcB-, max(316,328) =
        // 328. On the left, it ends at the smaller of x and lx−4; for FcA-, min(125,109) − 46
        // gives a start of 63.
        texto(m, f.texto, QRect(dereita ? std::max(f.x + 24, f.lx + 12) : std::min(f.x, f.lx - 4) - 46, f.y + 4, 46, 18))
            ->setAlignment(dereita ? Qt::AlignLeft : Qt::AlignRight);
        // The table order differs from the lamp numbering, so each switch's lamp is looked up by
        // its index.
        const int n = lampada[k];
        L[n] = new TindLed(m);
        L[n]->setObjectName(QStringLiteral("L%1").arg(n));
        L[n]->setGeometry(f.lx, f.ly, 8, 8);
        L[n]->setLedColorOn(QColor(0x00, 0xff, 0x00)); // lime
        L[n]->setLedColorOff(QColor(0x00, 0x60, 0x00));
    }

    caixaAlimentacion_ = new QGroupBox(m);
    caixaAlimentacion_->setObjectName(QStringLiteral("GroupBox1"));
    caixaAlimentacion_->setGeometry(448, 96, 180, 134);
    SelectorPezas = new TuESelector(caixaAlimentacion_);
    SelectorPezas->setObjectName(QStringLiteral("SelectorPezas"));
    SelectorPezas->setGeometry(28, 24, 123, 104);
    // The selector starts at index 1, "ON". SelectorPezasChange sends the third, empty, position
    // back to "OFF".
    SelectorPezas->setItems({QStringLiteral("OFF=20"), QStringLiteral("ON=140"), QString()});
    SelectorPezas->setItemIndex(1);
    connect(SelectorPezas, &TuESelector::changed, this, &Tfrm_taladro::SelectorPezasChange);

    caixaMantemento_ = new QGroupBox(m);
    caixaMantemento_->setObjectName(QStringLiteral("GroupBox2"));
    caixaMantemento_->setGeometry(448, 240, 195, 118);
    Btn_Broca = new QPushButton(caixaMantemento_);
    Btn_Broca->setObjectName(QStringLiteral("Btn_Broca"));
    Btn_Broca->setGeometry(8, 26, 179, 40);
    connect(Btn_Broca, &QPushButton::clicked, this, &Tfrm_taladro::Btn_BrocaClick);
    Btn_Avellanadora = new QPushButton(caixaMantemento_);
    Btn_Avellanadora->setObjectName(QStringLiteral("Btn_Avellanadora"));
    Btn_Avellanadora->setGeometry(8, 70, 179, 40);
    connect(Btn_Avellanadora, &QPushButton::clicked, this, &Tfrm_taladro::Btn_AvellanadoraClick);

    // ---- the operator panel
    QWidget *p = Panel_Mando;
    auto *caixa = forma(p, "Caixa", QRect(12, 36, 280, 176), QColor(0x9a, 0xa3, 0xab));
    caixa->setRadius(10);
    Btn_Adiante = pulsador(p, "Btn_Adiante", QStringLiteral(":/pictures/common/pulsador_verde.svg"),
                           QRect(40, 80, 50, 50), sP1);
    Btn_Atras = pulsador(p, "Btn_Atras", QStringLiteral(":/pictures/common/pulsador_negro.svg"),
                         QRect(122, 80, 50, 50), sP2);
    forma(p, "Shape1", QRect(200, 71, 68, 68), QColor(0xf2, 0xc6, 0x00)); // yellow square
    seta(p, QRect(214, 85, 39, 39), sPE);
    // Names under the three controls, centred on each control's x.
    for (const auto &[text, x] : {std::pair{QT_TRANSLATE_NOOP("Tfrm_taladro", "P1"), 40}, std::pair{QT_TRANSLATE_NOOP("Tfrm_taladro", "P2"), 122}, std::pair{QT_TRANSLATE_NOOP("Tfrm_taladro", "PE"), 209}})
        texto(p, text, QRect(x, 146, 50, 20))->setAlignment(Qt::AlignCenter);

    // ---- timers: the spindles and cylinders go on after a disconnect
    TimerBaixaTaladro = creaTimer("TimerBaixaTaladro", 50, 0, [this] { TimerBaixaTaladroTimer(); });
    TimerSubeTaladro = creaTimer("TimerSubeTaladro", 50, 0, [this] { TimerSubeTaladroTimer(); });
    TimerXiraTaladro = creaTimer("TimerXiraTaladro", 50, 0, [this] { TimerXiraTaladroTimer(); });
    TimerBaixaAvellanadora = creaTimer("TimerBaixaAvellanadora", 50, 0, [this] { TimerBaixaAvellanadoraTimer(); });
    TimerSubeAvellanadora = creaTimer("TimerSubeAvellanadora", 50, 0, [this] { TimerSubeAvellanadoraTimer(); });
    TimerXiraAvellanadora = creaTimer("TimerXiraAvellanadora", 50, 0, [this] { TimerXiraAvellanadoraTimer(); });
    TimerAvanzaCarro = creaTimer("TimerAvanzaCarro", 50, 0, [this] { TimerAvanzaCarroTimer(); });
    TimerRetrocedeCarro = creaTimer("TimerRetrocedeCarro", 50, 0, [this] { TimerRetrocedeCarroTimer(); });

    // Built after the timers and lamps exist, since the Ferramenta values copy those pointers. The
    // member pointer tells baixa and sube which Estacion flag is this tool's "up" state.
    taladro_ = {CorpoTaladro, Vastago1, Taladro, &Estacion::TaladroArriba, sFcAm, sFcAp, L[1], L[2],
                TimerBaixaTaladro, TimerSubeTaladro};
    avellanadora_ = {CorpoAvellanadora, Vastago2, Avellanadora, &Estacion::AvellanadoraArriba, sFcBm, sFcBp, L[3], L[4],
                     TimerBaixaAvellanadora, TimerSubeAvellanadora};

    retranslateUi();
}

// The configuration in two columns, "Entradas" on the left and "Saídas" on the right: the
// frame draws the output byte's section above the input byte's, one column, taller than
// this panel, so its controls are placed again here, each row keeping its order.
void Tfrm_taladro::dispoConfiguracion()
{
    // inicioIB and inicioQB take the section tops as 22 px above each byte spin box.
    QWidget *p = Panel_Configuracion;
    const int inicioIB = SpinIB->y() - 22; // top of the frame's input section
    const int inicioQB = SpinQB->y() - 22;
    constexpr int fila0 = 80;
    for (QObject *o : p->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w)
            continue;
        const QRect g = w->geometry();
        // Anything at or below the input section's top goes to the left column, offset 0; the rest
        // goes to the right column, offset 152.
        const bool entradas = g.y() >= inicioIB;
        const int cx = entradas ? 0 : 152;
        const int y0 = entradas ? inicioIB : inicioQB;
        // The row keeps its offset from its section: a widget 24 px below the section top lands at
        // y 80, and each further row keeps its spacing.
        const int ny = g.y() - y0 - 24 + fila0;
        // Widgets are sorted by type first, then by their original x. A widget that matches no
        // branch keeps its geometry.
        if (qobject_cast<QSpinBox *>(w))
            w->setGeometry(cx + 50, 48, 64, 24);
        else if (qobject_cast<QComboBox *>(w))
            w->setGeometry(cx + 102, ny, 46, 22);
        else if (g.x() == 12)
            w->setGeometry(cx + 8, 50, 40, 22); // "Byte"
        else if (g.x() == colunaBits())
            w->setGeometry(cx + 102, 26, 46, 20); // "Bits"
        else if (g.x() == xRotulos)
            w->setGeometry(cx + 22, ny, 80, 22);
        else if (g.x() == 96)
            w->setGeometry(cx + 10, ny, 12, 3);
        else if (g.x() == 95)
            w->setGeometry(cx + 9, fila0 + 10, 3, g.height());
    }
    // The column headings are created after the loop, so the loop does not move them.
    texto(p, QT_TRANSLATE_NOOP("Tfrm_taladro", "Entradas"), QRect(8, 26, 80, 20))->setStyleSheet(QStringLiteral("font-weight: bold"));
    texto(p, QT_TRANSLATE_NOOP("Tfrm_taladro", "Saídas"), QRect(160, 26, 80, 20))->setStyleSheet(QStringLiteral("font-weight: bold"));
}

void Tfrm_taladro::retranslatePlanta()
{
    caixaAlimentacion_->setTitle(trPlanta(QT_TRANSLATE_NOOP("Tfrm_taladro", "Alimentación piezas")));
    caixaMantemento_->setTitle(trPlanta(QT_TRANSLATE_NOOP("Tfrm_taladro", "Mantenimiento")));
    Btn_Broca->setText(trPlanta(QT_TRANSLATE_NOOP("Tfrm_taladro", "Nueva broca")));
    Btn_Avellanadora->setText(trPlanta(QT_TRANSLATE_NOOP("Tfrm_taladro", "Nueva avellanadora")));
}

// Piece states and tool pictures are cleared before the base show runs.
void Tfrm_taladro::FormShow()
{
    Estacion &e = estacion();
    for (int i = 1; i <= 10; ++i)
        e.EstadoPeza[i] = 0;
    Taladro->setPicture(0);
    Avellanadora->setPicture(0);
    PlantWindow::FormShow(); // controls at rest, PonMarcaPLC, LeeIni
    InicializaCadena();
    // Puts all eight switch signals and lamps at rest: every cylinder retracted and no piece
    // sensed.
    ReseteaSalidas();
    // Tools intact, feed on and both tools up, matching the switch state just set.
    e.BrocaOk = e.AvellanadoraOk = e.Alimentacion = e.TaladroArriba = e.AvellanadoraArriba = true;
    SelectorPezas->setItemIndex(1);
    for (int k = 1; k <= 10; ++k) {
        // Returns pieces and blocks to the same start positions the constructor gives them, each
        // one empty again.
        Pieza[k]->move(11 - pasoCinta * k, 425);
        Pieza[k]->setPicture(-1);
        Tacos[k]->move(1 - pasoCinta * k, 435);
    }
}

// Every limit-switch write goes through here, so SinalS and its lamp stay in step.
void Tfrm_taladro::ponFc(int sinal, TindLed *lampada, bool on)
{
    estado().SinalS[sinal] = on ? 1 : 0;
    lampada->setLedValue(on);
}

void Tfrm_taladro::ReseteaSalidas()
{
    // Minus switches on, because each cylinder rests retracted.
    ponFc(sFcAm, L[1], true);
    ponFc(sFcBm, L[3], true);
    ponFc(sFcCm, L[5], true);
    ponFc(sFcAp, L[2], false);
    ponFc(sFcBp, L[4], false);
    ponFc(sFcCp, L[6], false);
    // Presence sensors off: no piece has been sensed yet.
    ponFc(sFcTal, L[7], false);
    ponFc(sFcAv, L[8], false);
}

void Tfrm_taladro::RegrasMaqueta()
{
    Sinais &E = estado().SinalE;
    Sinais &S = estado().SinalS;
    Estacion &e = estacion();
    // 1. spindles, 2. cylinder orders (the tick never stops a stroke)
    TimerXiraTaladro->setEnabled(E[eTaladro] != 0);
    TimerXiraAvellanadora->setEnabled(E[eAvellanadora] != 0);
    // A direction is enabled only when its order is alone. With both orders set, or neither,
    // nothing changes. A timer is never disabled here; only its own end of stroke stops it.
    const auto orde = [](int32_t mais, int32_t menos, TTimer *adiante, TTimer *atras) {
        if (mais != 0 && menos == 0)
            adiante->setEnabled(true);
        if (menos != 0 && mais == 0)
            atras->setEnabled(true);
    };
    orde(E[eAp], E[eAm], TimerBaixaTaladro, TimerSubeTaladro);
    orde(E[eBp], E[eBm], TimerBaixaAvellanadora, TimerSubeAvellanadora);
    orde(E[eCp], E[eCm], TimerAvanzaCarro, TimerRetrocedeCarro);
    // 3. a tool down on a piece (as the last tick saw it) breaks when the conveyor is ordered on
    if (S[sFcAp] > 0 && S[sFcTal] > 0 && E[eCp] > 0) {
        e.BrocaOk = false;
        Taladro->setPicture(6);
    }
    if (S[sFcBp] > 0 && S[sFcAv] > 0 && E[eCp] > 0) {
        e.AvellanadoraOk = false;
        Avellanadora->setPicture(8);
    }
    // 4. machining of the pieces at rest under the tools, 5. the presence sensors
    bool soTaladro = false, soAvellanadora = false;
    // Pieces are skipped by picture, not by state. A piece counts only when its x equals the tool
    // position exactly, that is, when it is at rest between conveyor strokes.
    for (int i = 1; i <= 10; ++i) {
        if (Pieza[i]->picture() < 0)
            continue;
        const int x = Pieza[i]->x();
        if (x == baixoTaladro) {
            soTaladro = true;
            // Drilling needs the drill fully down, spinning and intact.
            if (S[sFcAp] == 1 && E[eTaladro] != 0 && e.BrocaOk)
                e.EstadoPeza[i] = 1;
        } else if (x == baixoAvellanadora) {
            soAvellanadora = true;
            // Countersinking turns a raw piece (0) into 3 and a drilled one (1) into 2. A piece
            // already at 2 or 3 is left as it is.
            if (S[sFcBp] == 1 && E[eAvellanadora] != 0 && e.AvellanadoraOk) {
                if (e.EstadoPeza[i] == 0)
                    e.EstadoPeza[i] = 3;
                else if (e.EstadoPeza[i] == 1)
                    e.EstadoPeza[i] = 2;
            }
        }
    }
    // The presence sensors reflect this cycle's scan of the pieces, whether or not any machining
    // took place.
    ponFc(sFcTal, L[7], soTaladro);
    ponFc(sFcAv, L[8], soAvellanadora);
    // 6. pictures
    for (int i = 1; i <= 10; ++i)
        Pieza[i]->setPicture(e.EstadoPeza[i] < 0 ? -1 : e.EstadoPeza[i]);
}

// Each tick the tool moves only while its "up" flag is set, clearing the top switch as it goes.
// From y 190 it takes eight ticks of 10 px to reach 270. That tick marks the tool down, sets the
// bottom switch and stops the timer.
void Tfrm_taladro::baixa(Ferramenta &f)
{
    Estacion &e = estacion();
    if (e.*f.arriba) {
        ponFc(f.fcArriba, f.lArriba, false);
        for (QWidget *w : {f.ferramenta, f.corpo, f.vastago})
            w->move(w->x(), w->y() + 10);
    }
    if (f.corpo->y() >= 270) {
        e.*f.arriba = false;
        ponFc(f.fcAbaixo, f.lAbaixo, true);
        f.timerBaixa->setEnabled(false);
    }
}

// The mirror of baixa: from 270 it takes eight ticks to climb back to 190. Then the top switch is
// set and the timer stops.
void Tfrm_taladro::sube(Ferramenta &f)
{
    Estacion &e = estacion();
    if (!(e.*f.arriba)) {
        ponFc(f.fcAbaixo, f.lAbaixo, false);
        for (QWidget *w : {f.ferramenta, f.corpo, f.vastago})
            w->move(w->x(), w->y() - 10);
    }
    if (f.corpo->y() <= 190) {
        e.*f.arriba = true;
        ponFc(f.fcArriba, f.lArriba, true);
        f.timerSube->setEnabled(false);
    }
}

// A broken drill shows picture 6 and does not turn. Otherwise the frames count down 5, 4, …, 0 and
// wrap to 5.
void Tfrm_taladro::TimerXiraTaladroTimer()
{
    Estacion &e = estacion();
    if (!e.BrocaOk) {
        Taladro->setPicture(6);
        return;
    }
    Taladro->setPicture(e.FotogramaTaladro);
    e.FotogramaTaladro = e.FotogramaTaladro > 0 ? e.FotogramaTaladro - 1 : 5;
}

// A broken countersink shows picture 8. Otherwise the frames count up 0..7 and wrap.
void Tfrm_taladro::TimerXiraAvellanadoraTimer()
{
    Estacion &e = estacion();
    if (!e.AvellanadoraOk) {
        Avellanadora->setPicture(8);
        return;
    }
    Avellanadora->setPicture(e.FotogramaAvellanadora);
    e.FotogramaAvellanadora = (e.FotogramaAvellanadora + 1) % 8;
}

// Only a piece exactly at the feed position is affected: it becomes a fresh raw piece when feeding
// is on, and is removed when feeding is off.
void Tfrm_taladro::cargaAlimentacion()
{
    Estacion &e = estacion();
    for (int i = 1; i <= 10; ++i)
        if (Pieza[i]->x() == alimentacion) {
            e.EstadoPeza[i] = e.Alimentacion ? 0 : -1;
            Pieza[i]->setPicture(e.Alimentacion ? 0 : -1);
        }
}

// The carriage extends 20 px per tick: 92, 112, 132, 152. The fifth tick sees 152, sets C+, stops
// the timer and feeds a piece. Each full stroke carries the conveyor 80 px.
void Tfrm_taladro::TimerAvanzaCarroTimer()
{
    if (Vastago3->x() >= 152) {
        ponFc(sFcCp, L[6], true);
        TimerAvanzaCarro->setEnabled(false);
        cargaAlimentacion();
        return;
    }
    const auto move = [](QWidget *w, int dx) { w->move(w->x() + dx, w->y()); };
    move(Vastago3, 20);
    move(Empuxe, 20);
    ponFc(sFcCm, L[5], false);
    // The conveyor goes round: what leaves on the right comes in again far on the left.
    const auto roda = [&](QWidget *w, int fin, int volta) {
        move(w, 20);
        if (w->x() >= fin)
            w->move(volta, w->y());
    };
    for (int k = 1; k <= 10; ++k) {
        roda(Pieza[k], 651, -149);
        roda(Tacos[k], 641, -159);
    }
    for (int k = 1; k <= 8; ++k)
        roda(Leva[k], 667, 27);
}

// The carriage retracts 10 px per tick, so eight ticks from 152 to 72. The conveyor does not move
// back.
void Tfrm_taladro::TimerRetrocedeCarroTimer()
{
    if (Vastago3->x() <= 72) {
        ponFc(sFcCm, L[5], true);
        TimerRetrocedeCarro->setEnabled(false);
        return;
    }
    Vastago3->move(Vastago3->x() - 10, Vastago3->y());
    Empuxe->move(Empuxe->x() - 10, Empuxe->y());
    ponFc(sFcCp, L[6], false);
    // The pawl under the pusher folds as it passes over it.
    for (int k = 1; k <= 8; ++k)
        if (Leva[k]->x() == 187)
            Leva[k]->setPicture(Empuxe->x() == 191 ? 2 : 0);
}

void Tfrm_taladro::Btn_BrocaClick()
{
    if (estado().SinalS[sFcAm] <= 0)
        return; // only with the drill up
    estacion().BrocaOk = true;
    Taladro->setPicture(0);
}

void Tfrm_taladro::Btn_AvellanadoraClick()
{
    // As with the drill, the countersink can be replaced only while its up switch is set.
    if (estado().SinalS[sFcBm] <= 0)
        return;
    estacion().AvellanadoraOk = true;
    Avellanadora->setPicture(0);
}

void Tfrm_taladro::SelectorPezasChange()
{
    Estacion &e = estacion();
    // Index 1 turns feeding on. Index 2 is sent back to 0 and then, like index 0 and any other
    // value, turns feeding off.
    switch (SelectorPezas->itemIndex()) {
    case 1: e.Alimentacion = true; break;
    case 2: SelectorPezas->setItemIndex(0); [[fallthrough]];
    default: e.Alimentacion = false; break;
    }
    // Applied at once to the piece standing at the feed position.
    cargaAlimentacion();
}
