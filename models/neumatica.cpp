#include "neumatica.h"

#include "link/disposicion.h"
#include "link/imaxees.h"
#include "widgets/leds.h"
#include "widgets/panels.h"
#include "widgets/picturelists.h"
#include "widgets/selector.h"
#include "widgets/shapes.h"

#include <QComboBox>
#include <QLabel>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QToolButton>

namespace {
const char *const ctx = "Tfrm_neumatica";

PlantDefinition define()
{
    PlantDefinition d;
    d.contexto = ctx;
    d.caption = QT_TRANSLATE_NOOP("Tfrm_neumatica", "Neumática");
    d.seccion = QStringLiteral("Neumatica");
    d.lidas = {{QT_TRANSLATE_NOOP("Tfrm_neumatica", "A+"), "Q0"},  {QT_TRANSLATE_NOOP("Tfrm_neumatica", "A-"), "Q1"},
               {QT_TRANSLATE_NOOP("Tfrm_neumatica", "B+"), "Q2"},  {QT_TRANSLATE_NOOP("Tfrm_neumatica", "B-"), "Q3"},
               {QT_TRANSLATE_NOOP("Tfrm_neumatica", "C+"), "Q4"},  {QT_TRANSLATE_NOOP("Tfrm_neumatica", "C-"), "Q5"},
               {QT_TRANSLATE_NOOP("Tfrm_neumatica", "D+"), "Q6"},  {QT_TRANSLATE_NOOP("Tfrm_neumatica", "D-"), "Q7"},
               {QT_TRANSLATE_NOOP("Tfrm_neumatica", "L1"), "Q8"},  {QT_TRANSLATE_NOOP("Tfrm_neumatica", "L2"), "Q9"},
               {QT_TRANSLATE_NOOP("Tfrm_neumatica", "L3"), "Q10"}, {QT_TRANSLATE_NOOP("Tfrm_neumatica", "L4"), "Q11"}};
    d.producidas = {{QT_TRANSLATE_NOOP("Tfrm_neumatica", "Marcha"), "I0"},
                    {QT_TRANSLATE_NOOP("Tfrm_neumatica", "Paso a paso"), "I1"},
                    {QT_TRANSLATE_NOOP("Tfrm_neumatica", "Emergencia"), "I2"},
                    {QT_TRANSLATE_NOOP("Tfrm_neumatica", "P I"), "I3"},
                    {QT_TRANSLATE_NOOP("Tfrm_neumatica", "P II"), "I4"},
                    {QT_TRANSLATE_NOOP("Tfrm_neumatica", "FcA-"), "I5"},
                    {QT_TRANSLATE_NOOP("Tfrm_neumatica", "FcA+"), "I6"},
                    {QT_TRANSLATE_NOOP("Tfrm_neumatica", "FcB-"), "I7"},
                    {QT_TRANSLATE_NOOP("Tfrm_neumatica", "FcB+"), "I8"},
                    {QT_TRANSLATE_NOOP("Tfrm_neumatica", "FcC-"), "I9"},
                    {QT_TRANSLATE_NOOP("Tfrm_neumatica", "FcC+"), "I10"},
                    {QT_TRANSLATE_NOOP("Tfrm_neumatica", "FcD-"), "I11"},
                    {QT_TRANSLATE_NOOP("Tfrm_neumatica", "FcD+"), "I12"}};
    for (int i = 0; i <= 12; ++i)
        d.ordeClaves << QStringLiteral("I%1").arg(i);
    for (int i = 0; i <= 11; ++i)
        d.ordeClaves << QStringLiteral("Q%1").arg(i);
    d.ordeClaves << QStringLiteral("V1") << QStringLiteral("V2") << QStringLiteral("V3") << QStringLiteral("V4")
                 << QStringLiteral("IB") << QStringLiteral("QB");
    // Both groups over both bytes: fourteen and twelve items in the layout.
    d.itemsLidas = 12;
    d.itemsProducidas = 14;
    d.remarcados = {{PlantDefinition::Tipo::producidas, 1, 13}, {PlantDefinition::Tipo::lidas, 1, 12}};
    d.bytesSaidas = d.bytesEntradas = 2;
    d.NumSaidas = d.NumEntradas = 2;
    d.geoMaqueta = QRect(20, 16, 676, 711);
    d.geoMando = QRect(703, 16, 304, 224);
    d.geoConfiguracion = QRect(703, 248, 304, 479);
    return d;
}

QString pic(const char *n) { return QStringLiteral(":/pictures/plants/neumatica/%1.svg").arg(QLatin1String(n)); }

// One cylinder's stroke along its axis (left for A and D, top for B and C): the retracted
// and extended ends, the step of an extending stroke (its sign gives the direction), and the
// places where a step counts as arrived at either end.
struct Eixo {
    int recollido, estendido, paso, chegaEstendido, chegaRecollido;
    int grella(int r) const { return recollido + (paso > 0 ? 10 : -10) * r; }
    int finGrella() const { return grella(10); }
};
constexpr Eixo eixos[5] = {{},
                           {13, 114, 10, 113, 14},
                           {276, 175, -10, 176, 275},
                           {276, 175, -10, 176, 275},
                           {507, 406, -20, 407, 506}};

// The valve pictures' left: plus coil, minus coil, at rest (bistable chosen).
struct PosValvula {
    int mais, menos, repouso;
};
constexpr PosValvula posValvulas[5] = {{}, {50, 20, 35}, {220, 190, 205}, {390, 360, 375}, {530, 560, 545}};

constexpr int topePieza = 138; // the workpiece stands this far above C's rod

const qbox::ImageList &listaValvulas()
{
    static const qbox::ImageList l = qbox::pictures::imaxesValvulasNeumatica();
    return l;
}

Tfrm_neumatica::Azar &azar()
{
    static Tfrm_neumatica::Azar a;
    return a;
}
} // namespace

EstadoMaqueta &Tfrm_neumatica::estadoModulo()
{
    static EstadoMaqueta e(definicionNeumatica());
    return e;
}

const PlantDefinition &Tfrm_neumatica::definicionNeumatica()
{
    static const PlantDefinition d = define();
    return d;
}

int32_t (&Tfrm_neumatica::Sentido())[4]
{
    static int32_t s[4] = {};
    return s;
}

void Tfrm_neumatica::ponAzar(Azar a) { azar() = std::move(a); }

Tfrm_neumatica::Tfrm_neumatica(QWidget *owner, ImaxeES &io)
    : PlantWindow(owner, io, definicionNeumatica(), estadoModulo())
{
    construeConfiguracion();
    Image1 = control<QWidget>(QStringLiteral("Fondo"));

    // ---- the bench
    QWidget *m = Panel_Maqueta;
    imaxe(m, pic("placa"), QRect(6, 30, 664, 450), QStringLiteral("Image20"));
    const char *vastagos[5] = {nullptr, "vastago_dereita", "vastago_arriba", "vastago_arriba", "vastago_esquerda"};
    const QRect rods[5] = {{}, {13, 138, 142, 37}, {293, 276, 37, 142}, {376, 276, 37, 142}, {507, 138, 142, 37}};
    for (int k = 1; k <= 4; ++k) {
        Cilindro[k] = new TImage(pic(vastagos[k]), m);
        Cilindro[k]->setObjectName(QStringLiteral("Cilindro_%1").arg(k));
        Cilindro[k]->setGeometry(rods[k]);
    }
    Pieza = new TImage(pic("peza"), m);
    Pieza->setObjectName(QStringLiteral("Pieza"));
    Pieza->setGeometry(369, 138, 37, 140);
    // The barrels over the rods, so a retracted piston hides inside.
    imaxe(m, pic("camisa_horizontal"), QRect(11, 138, 126, 37), QStringLiteral("Image16"));
    imaxe(m, pic("camisa_horizontal"), QRect(524, 138, 126, 37), QStringLiteral("Image17"));
    imaxe(m, pic("camisa_vertical"), QRect(293, 293, 37, 126), QStringLiteral("Image18"));
    imaxe(m, pic("camisa_vertical"), QRect(376, 293, 37, 126), QStringLiteral("Image19"));
    Tocho = new TplRectShape(m);
    Tocho->setObjectName(QStringLiteral("Tocho"));
    Tocho->setGeometry(256, 138, 113, 37);
    Tocho->setBrushColor(QColor(0x80, 0x80, 0x00)); // olive
    Tocho->setRadius(6);
    Tocho->setAttribute(Qt::WA_TransparentForMouseEvents);
    Tocho->hide();
    // A caption of the drawing, sized for its own font.
    const auto rotulo = [&](const QString &nome, const QString &texto, const char *estilo) {
        QLabel *l = etiqueta(m, nome, 0, 0, texto);
        l->setStyleSheet(QLatin1String(estilo));
        l->adjustSize();
        return l;
    };
    // B and C under their barrels, beside the air line that leaves the barrel's bottom.
    for (const auto &[t, x, y] : {std::tuple{"A", 60, 110}, {"B", 316, 428}, {"C", 399, 428}, {"D", 580, 110}})
        rotulo(QStringLiteral("Letra%1").arg(QLatin1String(t)), QLatin1String(t), "font-weight: bold; font-size: 16px")
            ->move(x, y);

    // Limit switches: FcA-, FcA+, FcB-, FcB+, FcC-, FcC+, FcD-, FcD+.
    static const QPoint lampadas[9] = {{},         {19, 127},  {120, 127}, {282, 402}, {282, 301},
                                       {365, 402}, {365, 301}, {633, 127}, {532, 127}};
    for (int n = 1; n <= 8; ++n) {
        L[n] = new TindLed(m);
        L[n]->setObjectName(QStringLiteral("L%1").arg(n));
        L[n]->setGeometry(lampadas[n].x(), lampadas[n].y(), 10, 10);
        L[n]->setLedColorOn(QColor(0x00, 0xff, 0x00));  // lime
        L[n]->setLedColorOff(QColor(0x00, 0x80, 0x00)); // green
        rotulo(QStringLiteral("RotL%1").arg(n), QString(), "font-size: 10px");
    }

    // Valves with their air lines to the barrels' ports, and the captions of their coils.
    const QColor aire(0x3c, 0x6e, 0xb4);
    const auto tubo = [&](std::initializer_list<QPoint> puntos) {
        for (auto a = puntos.begin(), b = a + 1; b != puntos.end(); ++a, ++b)
            cable(m, a->x(), a->y(), b->x(), b->y(), aire);
    };
    // The two working ports stand over the valve's active square: the rear port (extends)
    // and the front one (retracts) of each barrel.
    tubo({{79, 516}, {79, 470}, {24, 470}, {24, 175}});
    tubo({{93, 516}, {93, 460}, {120, 460}, {120, 175}});
    tubo({{249, 516}, {249, 460}, {311, 460}, {311, 419}});
    tubo({{263, 516}, {263, 470}, {334, 470}, {334, 306}, {330, 306}});
    tubo({{419, 516}, {419, 460}, {394, 460}, {394, 419}});
    tubo({{433, 516}, {433, 470}, {425, 470}, {425, 306}, {413, 306}});
    tubo({{603, 516}, {603, 470}, {637, 470}, {637, 175}});
    tubo({{589, 516}, {589, 460}, {540, 460}, {540, 175}});
    for (int k = 1; k <= 4; ++k) {
        const int x0 = posValvulas[k].menos < posValvulas[k].mais ? posValvulas[k].menos : posValvulas[k].mais;
        // The valve's name ends left of its two air lines (at x0 + 59 and x0 + 73).
        QLabel *nome = rotulo(QStringLiteral("RotV%1").arg(k), QStringLiteral("V%1").arg(k), "font-weight: bold");
        nome->move(x0 + 55 - nome->width(), 496);
        Valvula[k] = new TImage(m);
        Valvula[k]->setObjectName(QStringLiteral("Valvula%1").arg(k));
        Valvula[k]->setGeometry(posValvulas[k].repouso, 516, 102, 27);
        Valvula[k]->setList(&listaValvulas());
        Valvula[k]->setPicture(0);
        const QString letra = QString(QLatin1Char(char('A' + k - 1)));
        QLabel *mais = etiqueta(m, QStringLiteral("RotMais%1").arg(k), 0, 552, letra + QLatin1Char('+'));
        QLabel *menos = etiqueta(m, QStringLiteral("RotMenos%1").arg(k), 0, 552, letra + QLatin1Char('-'));
        // The plus coil on the left, but V4 is drawn mirrored.
        (k == 4 ? menos : mais)->move(x0 + 6, 552);
        (k == 4 ? mais : menos)->move(x0 + 108, 552);
        rotuloMenos_[k] = menos;
    }

    // ---- the operator panel
    QWidget *p = Panel_Mando;
    Btn_Adiante = pulsador(p, "Btn_Adiante", QStringLiteral(":/pictures/common/pulsador_verde.svg"),
                           QRect(20, 44, 40, 40), sPM);
    Btn_Atras = pulsador(p, "Btn_Atras", QStringLiteral(":/pictures/common/pulsador_negro.svg"), QRect(20, 124, 40, 40),
                         sPP);
    auto *amarelo = new TplRectShape(p);
    amarelo->setObjectName(QStringLiteral("Shape1"));
    amarelo->setGeometry(76, 40, 56, 56);
    amarelo->setBrushColor(QColor(0xf2, 0xc6, 0x00));
    seta(p, QRect(84, 48, 39, 39), sPE);
    selector(p, QRect(150, 30, 140, 110), {sPI, sPII});
    Selector->setItemIndex(1);
    for (const auto &[t, x, y] : {std::tuple{"PM", 28, 86}, {"PP", 28, 166}, {QT_TRANSLATE_NOOP("Tfrm_neumatica", "PE"), 96, 100}})
        etiqueta(p, QStringLiteral("Rot%1").arg(QLatin1String(t)), x, y, QLatin1String(t));
    for (int k = 1; k <= 4; ++k) {
        LP[k] = new TAdvLed(p);
        LP[k]->setObjectName(QStringLiteral("LP%1").arg(k));
        LP[k]->setKind(TAdvLed::lkGreenLight);
        LP[k]->setState(TAdvLed::lsDisabled);
        LP[k]->setGeometry(86 + 50 * (k - 1), 160, 25, 25);
        etiqueta(p, QStringLiteral("RotLP%1").arg(k), 92 + 50 * (k - 1), 188, QStringLiteral("L%1").arg(k));
    }

    // ---- the stroke timers run on to the end of a stroke after a disconnect
    for (int k = 1; k <= 4; ++k) {
        const QByteArray nome = "Timer" + QByteArray::number(k);
        Timer[k] = creaTimer(nome.constData(), 100, 0, [this, k] { carreira(k); });
    }
    for (int k = 1; k <= 4; ++k)
        RG_VClick(k);

    retranslateUi();
}

// Two columns in place of the frame's one: the produced signals under "Entradas" with the
// input byte, the read ones under "Saídas" with the output byte; the valve types below.
void Tfrm_neumatica::construeConfiguracion()
{
    PlantWindow::construeConfiguracion();
    QWidget *p = Panel_Configuracion;
    for (QWidget *w : p->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QComboBox *>(w) && !qobject_cast<QSpinBox *>(w))
            w->hide();
    const auto coluna = [&](int x, const char *titulo, QSpinBox *s, bool lidas) {
        texto(p, titulo, QRect(x, 26, 140, 20))->setAlignment(Qt::AlignCenter);
        s->setGeometry(x + 35, 48, 70, 24);
        s->setAlignment(Qt::AlignCenter);
        const auto &sinais = lidas ? definicion().lidas : definicion().producidas;
        for (int i = 1; i <= sinais.size(); ++i) {
            const int y = 80 + (i - 1) * 24;
            texto(p, sinais[i - 1].texto, QRect(x + 4, y + 1, 72, 20));
            (lidas ? Cmb_E(i) : Cmb_S(i))->setGeometry(x + 78, y, 62, 22);
        }
    };
    coluna(6, QT_TRANSLATE_NOOP("Tfrm_neumatica", "Entradas"), SpinIB, false);
    coluna(156, QT_TRANSLATE_NOOP("Tfrm_neumatica", "Saídas"), SpinQB, true);
    connect(SpinIB, &QSpinBox::valueChanged, this, &Tfrm_neumatica::SpinIBChange);
    // The Codesys items name the output byte too, so its spin relabels the same way.
    connect(SpinQB, &QSpinBox::valueChanged, this, &Tfrm_neumatica::SpinIBChange);

    for (int k = 1; k <= 4; ++k) {
        RG_V[k] = new TRadioGroup(p);
        RG_V[k]->setObjectName(QStringLiteral("RG_V%1").arg(k));
        RG_V[k]->setTitle(QStringLiteral("V%1").arg(k));
        RG_V[k]->setItems({QStringLiteral("B"), QStringLiteral("M")});
        RG_V[k]->setItemIndex(0);
        RG_V[k]->setGeometry(8 + 74 * (k - 1), 400, 66, 72);
        connect(RG_V[k], &TRadioGroup::clicked, this, [this, k] { RG_VClick(k); });
        rexistraClave(QStringLiteral("V%1").arg(k), RG_V[k]);
    }
}

// ---------------------------------------------------------------- show and settings

void Tfrm_neumatica::FormShow()
{
    lendo_ = true;
    PlantWindow::FormShow(); // controls at rest, PonMarcaPLC, LeeIni
    // The Codesys items carry the stored start bytes only once they are read.
    if (io_.DriverPLC == drvCodesys)
        remarcaELee();
    lendo_ = false;
    // Random start, drawn A, B, C, D.
    for (int k = 1; k <= 4; ++k) {
        int r = azar() ? azar()() : int(QRandomGenerator::global()->bounded(11));
        r = std::clamp(r, 0, 10);
        ponPosicion(k, eixos[k].grella(r));
    }
    ReseteaSalidas();
    TimerDatos->setEnabled(false);
}

void Tfrm_neumatica::remarcaELee()
{
    PonMarcaPLC();
    LeeIni();
}

void Tfrm_neumatica::SpinIBChange()
{
    if (lendo_)
        return; // a value being read, not changed: saving now would overwrite keys not yet read
    lendo_ = true;
    EscribeIni();
    remarcaELee();
    lendo_ = false;
}

void Tfrm_neumatica::PonMarcaPLC()
{
    const int familia = io_.DriverPLC;
    const auto codesys = [](int n) {
        QStringList l;
        for (int b = 0; b < 2; ++b)
            for (int i = 0; i < 8; ++i)
                l << QStringLiteral("%1.%2").arg(n + b).arg(i);
        return l;
    };
    QStringList itemsS, itemsE;
    if (familia == drvCodesys) {
        itemsS = codesys(SpinIB->value());
        itemsE = codesys(SpinQB->value());
    } else if (familia == drvOmron || familia == drvSchneiderM221 || familia == drvSchneider) {
        itemsS = itemsE = Disposicion::marcasBits(familia);
    } else {
        return; // the layout's fourteen and twelve items
    }
    const auto remarca = [](QComboBox *c, const QStringList &items) {
        c->clear();
        c->addItems(items);
        c->setCurrentIndex(-1);
    };
    for (int i = 1; i <= 13; ++i)
        remarca(Cmb_S(i), itemsS);
    for (int i = 1; i <= 12; ++i)
        remarca(Cmb_E(i), itemsE);
}

void Tfrm_neumatica::RG_VClick(int k)
{
    const int t = RG_V[k]->itemIndex();
    if (t == 0) {
        Valvula[k]->setPicture(0);
        rotuloMenos_[k]->show();
        Valvula[k]->move(posValvulas[k].repouso, Valvula[k]->y());
    } else if (t == 1) {
        Valvula[k]->setPicture(k == 4 ? 2 : 1);
        rotuloMenos_[k]->hide();
        Valvula[k]->move(posValvulas[k].menos, Valvula[k]->y());
    }
}

// ---------------------------------------------------------------- connect

void Tfrm_neumatica::EscribeImaxeConexion()
{
    Tocho->show(); // before the image is written, never hidden again
    PlantWindow::EscribeImaxeConexion();
}

void Tfrm_neumatica::Btn_EmergenciaClick()
{
    estado().SinalS[sPE] = 1;
    if (TimerPulsadores)
        TimerPulsadores->setEnabled(true);
}

// ---------------------------------------------------------------- the cylinders

int Tfrm_neumatica::posicion(int k) const { return k == 1 || k == 4 ? Cilindro[k]->x() : Cilindro[k]->y(); }

void Tfrm_neumatica::ponPosicion(int k, int p)
{
    if (k == 1 || k == 4) {
        Cilindro[k]->move(p, Cilindro[k]->y());
        return;
    }
    Cilindro[k]->move(Cilindro[k]->x(), p);
    if (k == 3)
        Pieza->move(Pieza->x(), p - topePieza);
}

void Tfrm_neumatica::ponFc(int sinal, int lampada, bool on)
{
    estado().SinalS[sinal] = on ? 1 : 0;
    L[lampada]->setLedValue(on);
}

void Tfrm_neumatica::ReseteaSalidas()
{
    for (int k = 1; k <= 4; ++k) {
        const int p = posicion(k);
        ponFc(sFcAm + 2 * (k - 1), 2 * k - 1, p == eixos[k].recollido);
        ponFc(sFcAp + 2 * (k - 1), 2 * k, p == eixos[k].finGrella());
    }
}

void Tfrm_neumatica::RegrasMaqueta()
{
    const Sinais &E = estado().SinalE;
    for (int k = 1; k <= 4; ++k)
        LP[k]->setState(E[eL1 + k - 1] != 0 ? TAdvLed::lsOn : TAdvLed::lsOff);
    for (int k = 1; k <= 4; ++k)
        valvula(k);
}

void Tfrm_neumatica::valvula(int k)
{
    const Sinais &E = estado().SinalE;
    const bool mais = E[eAp + 2 * (k - 1)] != 0;
    const bool menos = E[eAm + 2 * (k - 1)] != 0;
    switch (RG_V[k]->itemIndex()) {
    case 0: // bistable: one coil alone switches it; both or neither keep what it does
        if (mais != menos)
            accion(k, mais);
        break;
    case 1: // monostable: the spring brings it back whenever the coil is off
        accion(k, mais);
        break;
    default: break;
    }
}

void Tfrm_neumatica::accion(int k, bool mais)
{
    Valvula[k]->move(mais ? posValvulas[k].mais : posValvulas[k].menos, Valvula[k]->y());
    // The switch of the end the rod leaves drops now, before it moves.
    if (mais)
        ponFc(sFcAm + 2 * (k - 1), 2 * k - 1, false);
    else
        ponFc(sFcAp + 2 * (k - 1), 2 * k, false);
    Sentido()[k - 1] = mais ? 1 : -1;
    if (!Timer[k]->isActive())
        Timer[k]->setEnabled(true);
}

void Tfrm_neumatica::carreira(int k)
{
    const Eixo &e = eixos[k];
    const bool estende = Sentido()[k - 1] == 1;
    const int p = posicion(k) + (estende ? e.paso : -e.paso);
    const bool cara = e.paso > 0;
    const bool chega = estende ? (cara ? p >= e.chegaEstendido : p <= e.chegaEstendido)
                               : (cara ? p <= e.chegaRecollido : p >= e.chegaRecollido);
    if (!chega) {
        ponPosicion(k, p);
        return;
    }
    ponPosicion(k, estende ? e.estendido : e.recollido);
    if (estende)
        ponFc(sFcAp + 2 * (k - 1), 2 * k, true);
    else
        ponFc(sFcAm + 2 * (k - 1), 2 * k - 1, true);
    Timer[k]->setEnabled(false);
}

// The captions drawn on the plant name the same signals as the configuration does.
// A switch's name stands over the lamps of A and D, and ends just left of the lamps of B
// and C, so the air line of B passes between C's names and B's barrel in every language.
void Tfrm_neumatica::retranslatePlanta()
{
    for (int n = 1; n <= 8; ++n) {
        auto *r = control<QLabel>(QStringLiteral("RotL%1").arg(n));
        r->setText(tr(definicionNeumatica().producidas[sFcAm + n - 2].texto));
        r->adjustSize();
        const QRect l = L[n]->geometry();
        if (n >= 3 && n <= 6)
            r->move(l.left() - 3 - r->width(), l.top() - 2);
        else
            r->move(l.left() - 6, l.top() - 16);
    }
    control<QLabel>(QStringLiteral("RotPE"))->setText(tr("PE"));
}
