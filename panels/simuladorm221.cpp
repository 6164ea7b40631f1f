#include "simuladorm221.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <cstdlib>

#include "disposicion.h"
#include "familias.h"
#include "gauges.h"
#include "imaxees.h"
#include "knobs.h"
#include "leds.h"
#include "mensaxes.h"
#include "panels.h"
#include "shapes.h"

using namespace familias;

namespace {
constexpr const char *Contexto = "Tfrm_simuladorm221";

DatosPanel datosSimuladorM221()
{
    DatosPanel d;
    d.familia = drvSchneiderM221;
    d.caption = QT_TRANSLATE_NOOP("TrainerPanel", "Simulador");
    d.seccion = QStringLiteral("Simuladorm221");
    d.entradas = 24;
    d.saidas = 16;
    d.grupos = {8, 8, 8};
    d.voltimetros = {QStringLiteral("Indicador0"), QStringLiteral("Indicador1")};
    d.spins = {QStringLiteral("SpinQW"),  QStringLiteral("SpinIW"),  QStringLiteral("SpinIB"),  QStringLiteral("SpinQB"),
               QStringLiteral("SpinIWL"), QStringLiteral("SpinIWH"), QStringLiteral("SpinQWL"), QStringLiteral("SpinQWH")};
    d.fondoEscala = 0;
    d.maqueta = QRect(24, 16, 637, 711);
    d.configuracion = QRect(669, 16, 347, 711);
    d.alto = 768;
    return d;
}

// The inputs stand low enough for their numbers to keep clear of the panel's caption.
constexpr int InputTop = 31, InputCaptionTop = 17;
constexpr int TerminalTopY = 266;
// The knobs, side by side over the right of the controller.
constexpr int Knob1Left = 363, Knob2Left = 486, KnobTop = 122;
// Inputs 17-24 have their terminals under the knobs: each goes down from its picture, along
// a level above the knobs to a lane beside them, down the lane, along a level under the knobs
// and down to its terminal. Inputs 17-20 take the lanes left of the first knob, 21 and 22 the
// two between the knobs, 23 and 24 those right of the second; the levels nest so no two cross,
// and the knobs' own wires come down where no level runs: the first between the terminals of
// inputs 20 and 21, the second between those of 22 and 23.
struct Rodeo {
    int lane, above, below;
};
constexpr Rodeo Rodeos[8] = {{356, 106, 258}, {358, 110, 254}, {360, 114, 250}, {362, 118, 246},
                             {483, 112, 240}, {485, 112, 250}, {609, 116, 244}, {612, 110, 250}};
constexpr int Knob1Wire = 444, Knob2Wire = 490;
// Input 16 turns at once towards its terminal, to leave the lanes beside it free.
constexpr int Input16Level = 102;
constexpr int InLefts[24] = {439, 445, 452, 458, 465, 471, 477, 483, 489, 496, 502, 509,
                             515, 521, 528, 534, 541, 547, 554, 561, 567, 573, 579, 585};
constexpr int OutLefts[16] = {490, 496, 503, 509, 516, 522, 528, 534, 540, 547, 553, 560, 566, 572, 579, 585};
constexpr int LampLefts[16] = {26, 47, 68, 89, 110, 131, 152, 173, 26, 48, 68, 89, 110, 131, 152, 173};
const QColor Lime(0x00, 0xff, 0x00);

TplRectShape *indicador(QWidget *parent, const QString &name, int left, int top)
{
    auto *s = new TplRectShape(parent);
    s->setObjectName(name);
    s->setGeometry(left, top, 5, 9);
    s->setPenWidth(0);
    s->setBrushColor(Qt::white);
    return s;
}
} // namespace

EstadoPanel &Tfrm_simuladorm221::estadoFamilia()
{
    static EstadoPanel estado;
    return estado;
}

Tfrm_simuladorm221::Tfrm_simuladorm221(QWidget *owner, ImaxeES &io)
    : TrainerPanel(owner, io, estadoFamilia(), datosSimuladorM221())
{
    QWidget *m = PanelMaqueta;
    QWidget *c = PanelConfiguracion;

    // Inputs along the top with their bit numbers.
    for (int k = 1; k <= 24; ++k)
        colocaEntrada(k, 18 + 22 * (k - 1), InputTop, InputCaptionTop, QString::number(k - 1));

    // The controller with its rows of input and output indicators.
    imaxe(m, QStringLiteral(":/pictures/plc/schneider_m221.svg"), QRect(26, 236, 580, 315), QStringLiteral("Image1"));
    for (int k = 1; k <= 24; ++k)
        indicador(m, QStringLiteral("IN_%1").arg(k), InLefts[k - 1], 374);
    for (int k = 1; k <= 16; ++k)
        indicador(m, QStringLiteral("OUT_%1").arg(k), OutLefts[k - 1], 387);

    // Input k to the controller's upper terminal row: inputs 1-15 step up from input 1, so
    // that a wire running right passes above the turns of those it passes; input 16 turns at
    // once, and the others go round the knobs.
    for (int k = 1; k <= 24; ++k) {
        const int x = 18 + 22 * (k - 1) + 10;
        const int tx = 54 + 20 * (k - 1);
        if (k <= 16) {
            const int y = k == 16 ? Input16Level : 185 - 5 * (k - 1);
            cable(m, x, InputTop + 70, x, y, WireIn);
            cable(m, x, y, tx, y, WireIn);
            cable(m, tx, y, tx, TerminalTopY, WireIn);
            continue;
        }
        const Rodeo &r = Rodeos[k - 17];
        cable(m, x, InputTop + 70, x, r.above, WireIn);
        cable(m, x, r.above, r.lane, r.above, WireIn);
        cable(m, r.lane, r.above, r.lane, r.below, WireIn);
        cable(m, r.lane, r.below, tx, r.below, WireIn);
        cable(m, tx, r.below, tx, TerminalTopY, WireIn);
    }

    // Lamps in two rows under the controller: the first row wired straight up, the second
    // from under its lamps round the right of the first row, so no two wires cross.
    for (int j = 0; j < 16; ++j) {
        const int top = j < 8 ? 598 : 652;
        SalidaQ0(j)->setGeometry(LampLefts[j], top, 20, 20);
        const int cx = LampLefts[j] + 10;
        if (j < 8) {
            cable(m, cx, 551, cx, top, WireOut);
        } else {
            const int x = 221 - 3 * (j - 8), y = 676 + 3 * (15 - j);
            cable(m, cx, top + 20, cx, y, WireOut);
            cable(m, cx, y, x, y, WireOut);
            cable(m, x, 551, x, y, WireOut);
        }
    }
    etiqueta(m, QStringLiteral("Label30"), 31, 584, QStringLiteral("0   1    2   3    4   5    6   7 "));
    etiqueta(m, QStringLiteral("Label31"), 31, 638, QStringLiteral("8   9   10  11  12 13  14  15"));

    // Knobs over the controller, voltmeters beside the lamps.
    Anal1->move(Knob1Left, KnobTop);
    Anal2->move(Knob2Left, KnobTop);
    const int knobBottom = KnobTop + Anal1->height();
    cable(m, Knob1Wire, knobBottom, Knob1Wire, TerminalTopY, WireAna);
    cable(m, Knob2Wire, knobBottom, Knob2Wire, TerminalTopY, WireAna);
    Indicador(0)->setGeometry(247, 565, 190, 138);
    Indicador(1)->setGeometry(440, 565, 190, 138);
    cable(m, 342, 551, 342, 565, WireAna);
    cable(m, 535, 551, 535, 565, WireAna);

    // Configuration.
    texto(c, QT_TRANSLATE_NOOP("Tfrm_simuladorm221", "Entradas digitales"), QRect(32, 37, 190, 20), "Label25", Contexto);
    SpinIB->setGeometry(252, 33, 71, 23);
    Cmb_Todos->setGeometry(32, 66, 130, 25);
    BtnTodos->setGeometry(192, 66, 131, 25);
    for (int k = 1; k <= 24; ++k) {
        const bool left = k <= 12;
        const int top = 106 + 31 * (left ? k - 1 : k - 13);
        Cmb(k)->setGeometry(left ? 78 : 233, top, 90, 24);
        etiqueta(c, QStringLiteral("LB%1").arg(k), left ? 32 : 182, top + 4);
    }
    texto(c, QT_TRANSLATE_NOOP("Tfrm_simuladorm221", "Salidas digitales"), QRect(32, 501, 190, 20), "Label26", Contexto);
    SpinQB->setGeometry(252, 497, 71, 23);
    const struct {
        int top;
        const char *caption, *name;
        QSpinBox *dir, *l, *h;
    } analoxicas[] = {
        {544, QT_TRANSLATE_NOOP("Tfrm_simuladorm221", "Entradas analógicas   IW"), "Label27", SpinIW, SpinIWL, SpinIWH},
        {618, QT_TRANSLATE_NOOP("Tfrm_simuladorm221", "Salidas analógicas   QW"), "Label28", SpinQW, SpinQWL, SpinQWH},
    };
    for (const auto &a : analoxicas) {
        texto(c, a.caption, QRect(32, a.top + 4, 170, 20), a.name, Contexto);
        texto(c, QT_TRANSLATE_NOOP("Tfrm_simuladorm221", "Dir:"), QRect(212, a.top + 4, 38, 20), nullptr, Contexto);
        a.dir->setGeometry(252, a.top, 71, 23);
        const int lh = a.top + (a.dir == SpinIW ? 33 : 34);
        texto(c, QT_TRANSLATE_NOOP("Tfrm_simuladorm221", "L:"), QRect(77, lh + 4, 18, 20), nullptr, Contexto);
        a.l->setGeometry(97, lh, 71, 23);
        texto(c, QT_TRANSLATE_NOOP("Tfrm_simuladorm221", "H:"), QRect(232, lh + 4, 18, 20), nullptr, Contexto);
        a.h->setGeometry(252, lh, 71, 23);
    }

    connect(SpinIB, &QSpinBox::valueChanged, this, &Tfrm_simuladorm221::SpinIBChange);

    retranslateUi();
}

bool Tfrm_simuladorm221::marcasCorrectas(int ib, int qb, int iw, int qw)
{
    return std::llabs(int64_t(qb) - ib) >= 24 && std::llabs(int64_t(qw) - iw) >= 2;
}

bool Tfrm_simuladorm221::CompruebaMarcas() const
{
    return marcasCorrectas(SpinIB->value(), SpinQB->value(), SpinIW->value(), SpinQW->value());
}

QString Tfrm_simuladorm221::erroEnderezos() const
{
    return CompruebaMarcas() ? QString() : Mensaxes::par(Mensaxes::rsasignacininc(), Mensaxes::rsreviseeldire());
}

void Tfrm_simuladorm221::retranslateFamilia()
{
    // Never relabelled by the addresses.
    BtnTodos->setText(tr("Todos"));
    Indicador(0)->setCaption(tr("AQ0 - Voltios"));
    Indicador(1)->setCaption(tr("AQ1 - Voltios"));
    AjustaLabelsIB();
}

void Tfrm_simuladorm221::AjustaLabelsIB()
{
    const int ib = SpinIB->value();
    for (int k = 1; k <= 24; ++k)
        ponTexto(*this, QStringLiteral("LB%1").arg(k), QStringLiteral("%M%1").arg(int64_t(ib) + k - 1));
}

void Tfrm_simuladorm221::ponIndicador(int k, bool on)
{
    if (auto *s = control<TplRectShape>(QStringLiteral("IN_%1").arg(k)))
        s->setBrushColor(on ? Lime : QColor(Qt::white));
}

void Tfrm_simuladorm221::ponSaida(int j, bool on)
{
    if (auto *s = control<TplRectShape>(QStringLiteral("OUT_%1").arg(j + 1)))
        s->setBrushColor(on ? Lime : QColor(Qt::transparent));
    SalidaQ0(j)->setState(on ? TAdvLed::lsOn : TAdvLed::lsOff);
}

// The outputs in SaidasDixitais[1..2], the analog output words after them.
void Tfrm_simuladorm221::leSaidas(std::span<uint8_t> saidas, std::span<uint16_t> palabras)
{
    for (size_t b = 0; b < saidas.size(); ++b)
        saidas[b] = Disposicion::leByteSaida(io_, drvSchneiderM221, 0, int(b));
    for (size_t i = 0; i < palabras.size(); ++i)
        palabras[i] = Disposicion::lePalabraSaida(io_, drvSchneiderM221, 0, int(i));
}

// The inputs in EntradasDixitais[1..3], the analog input words after them in [4..7].
void Tfrm_simuladorm221::escribeEntradas(std::span<const uint8_t> entradas, std::span<const uint16_t> analoxicas)
{
    for (size_t b = 0; b < entradas.size(); ++b)
        Disposicion::escribeByteEntrada(io_, drvSchneiderM221, 0, int(b), entradas[b]);
    for (size_t i = 0; i < analoxicas.size(); ++i)
        Disposicion::escribePalabraEntrada(io_, drvSchneiderM221, 0, int(i), analoxicas[i]);
}

// The four start addresses (the M221 exchange works with fixed sizes), and that the panel has
// analog inputs.
void Tfrm_simuladorm221::EscribeImaxeConexion()
{
    io_.DirEntradas = SpinIB->value();
    io_.DirEntradasAna = SpinIW->value();
    io_.DirSaidas = SpinQB->value();
    io_.DirSaidasAna = SpinQW->value();
    io_.UsaAnaloxicas = true;
}
