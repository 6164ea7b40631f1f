/*
 * Runs the car park: builds the plant definition and the signal and module state once, lays out
 * the barriers, cars, traffic light, detectors, counter and operator buttons, then animates them.
 * On each data tick RegrasMaqueta copies the light outputs, starts or stops the barrier timers
 * from the PLC's open and close orders, and recomputes the limit switches from the barrier
 * positions. Entering and leaving cars run as phase machines in their own timers. They hand
 * signals to the PLC through estado().SinalS and share the car count in plantaModulo(), which also
 * decides when the exit button is enabled.
 */
#include "aparcamiento.h"

#include "widgets/gauges.h"
#include "widgets/imaxe.h"
#include "widgets/leds.h"
#include "widgets/panels.h"
#include "widgets/picturelists.h"
#include "widgets/shapes.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {
// The order of lidas and producidas must stay in step with the header's enums, which start at 1:
// SV..SA_C are eVerde..SA_C and P NO..PSA are sMarcha..sPSA.
PlantDefinition define()
{
    PlantDefinition d;
    d.contexto = "Tfrm_aparcamiento";
    d.caption = QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "Aparcamiento");
    d.seccion = QStringLiteral("Aparcamiento");
    d.lidas = {{QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "SV"), "Ledverde"}, {QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "SR"), "Ledrojo"}, {QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "EN_A")}, {QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "EN_C")}, {QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "SA_A")}, {QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "SA_C")}};
    // Twelve produced signals in all, matching itemsProducidas and the remarcados range 1..12
    // below.
    d.producidas = {{QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "P NO"), "Marcha"}, {QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "P NC"), "Paro"},     {QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "Reset")},         {QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "P1"), "Entrada1"},
                    {QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "P2"), "Entrada2"}, {QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "P3"), "Salida1"},    {QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "P4"), "Salida2"}, {QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "Ticket"), "Tiket"},
                    {QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "PEC")},            {QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "PEA")},              {QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "PSC")},           {QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "PSA")}};
    d.itemsProducidas = 12;
    d.remarcados = {{PlantDefinition::Tipo::producidas, 1, 12}};
    d.bytesEntradas = 2;
    d.NumEntradas = 2;
    d.tituloQB = QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "Salidas");
    d.tituloIB = QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "Entradas");
    d.nomePanelMaqueta = "PanelMaqueta";
    d.nomePanelMando = "PanelMando";
    d.nomePanelConfiguracion = "PanelConfiguracion";
    d.geoMaqueta = QRect(24, 16, 632, 711);
    d.geoMando = QRect(703, 16, 304, 200);
    d.geoConfiguracion = QRect(703, 224, 304, 503);
    return d;
}

// Which detectors are drawn with pictures 2 and 3 (the mirrored drawing).
constexpr bool espellado[9] = {false, false, false, true, true, false, true, false, true};

// Built on the first call and kept for the program's life, because every detector image holds a
// pointer to this list through setList.
const qbox::ImageList &detectores()
{
    static const qbox::ImageList l = qbox::pictures::listaDetectores();
    return l;
}
} // namespace

// A function-local static, so the signals outlive the window and a reopened window finds them as
// they were left.
EstadoMaqueta &Tfrm_aparcamiento::estadoModulo()
{
    static EstadoMaqueta e(definicionAparcamiento());
    return e;
}

const PlantDefinition &Tfrm_aparcamiento::definicionAparcamiento()
{
    static const PlantDefinition d = define();
    return d;
}

// Holds the phases of both car machines and the car count; FormShow replaces it with a default
// Estado.
Tfrm_aparcamiento::Estado &Tfrm_aparcamiento::plantaModulo()
{
    static Estado e;
    return e;
}

Tfrm_aparcamiento::Tfrm_aparcamiento(QWidget *owner, ImaxeES &io)
    : PlantWindow(owner, io, definicionAparcamiento(), estadoModulo())
{
    // Must run before the loop below, which reshapes the configuration panel's direct children.
    construeConfiguracion();
    // Eighteen signals: the configuration's rows are drawn closer together to fit the panel.
    for (QWidget *c : Panel_Configuracion->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect g = c->geometry();
        // Rows are pulled toward y 26 by 22/26; for example a child at y 130 goes to 26 + 104 * 22
        // / 26 = 114.
        const int top = 26 + (g.y() - 26) * 22 / 26;
        // Heights above 24 shrink by the same ratio (30 becomes 25 in integer arithmetic); smaller
        // ones are capped at 21, so 24 becomes 21 and 20 stays 20.
        c->setGeometry(g.x(), top, g.width(), g.height() > 24 ? g.height() * 22 / 26 : std::min(g.height(), 21));
    }

    // ---- the plant
    QWidget *m = Panel_Maqueta;
    imaxe(m, QStringLiteral(":/pictures/plants/aparcamento/muro.svg"), QRect(16, 46, 601, 541), "Image1");
    const auto barreira = [&](const char *nome, int left, int top) {
        auto *b = new TplRectShape(m);
        b->setObjectName(QLatin1String(nome));
        b->setGeometry(left, top, 121, 21);
        b->setBrushColor(QColor(0x00, 0x80, 0x80)); // teal
        return b;
    };
    // Both barriers start closed. The entry one opens to the right (x 131 to 257) and the exit one
    // to the left (x 381 to 255); ActualizaSensores compares x against these places.
    Puerta_Entrada = barreira("Puerta_Entrada", entradaPechada, 566);
    Puerta_Salida = barreira("Puerta_Salida", saidaPechada, 46);
    const auto coche = [&](const char *nome, const char *picture, int left, int top) {
        auto *c = new TImage(QStringLiteral(":/pictures/plants/aparcamento/%1.svg").arg(QLatin1String(picture)), m);
        c->setObjectName(QLatin1String(nome));
        c->setGeometry(left, top, 44, 64);
        // Clicks pass through the car pictures to whatever lies under them.
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
        c->hide();
        return c;
    };
    // These start places must match the ones Btn_EntraCocheClick and Btn_SaleCocheClick move the
    // cars back to.
    CocheEntrada = coche("CocheEntrada", "coche_entrada", 168, 700);
    CocheSalida = coche("CocheSalida", "coche_saida", 421, 191);

    const auto semaforo = [&](const char *nome, TAdvLed::LedKind kind, TAdvLed::LedState s, int top, const char *t) {
        auto *l = new TAdvLed(m);
        l->setObjectName(QLatin1String(nome));
        l->setKind(kind);
        l->setState(s);
        l->setGeometry(262, top, 25, 25);
        texto(m, t, QRect(292, top + 3, 30, 20));
        return l;
    };
    SemaforoLedRojo = semaforo("SemaforoLedRojo", TAdvLed::lkRedLight, TAdvLed::lsOff, 606, QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "SR"));
    // The green lamp starts disabled and the red one off; from the first data tick RegrasMaqueta
    // sets each of them on or off.
    SemaforoLedVerde = semaforo("SemaforoLedVerde", TAdvLed::lkGreenLight, TAdvLed::lsDisabled, 646, QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "SV"));

    const auto lampada = [&](const char *nome, int left, int top) {
        auto *l = new TindLed(m);
        l->setObjectName(QLatin1String(nome));
        l->setGeometry(left, top, 20, 20);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        return l;
    };
    // L1 belongs to the entry barrier and L2 to the exit one; moveBarreira lights them green while
    // opening and red while closing.
    L1 = lampada("L1", 257, 543);
    L2 = lampada("L2", 357, 72);

    struct Det {
        QPoint at;
        const char *rotulo;
        QPoint rotuloAt;
    };
    // Entry k is detector k + 1: F1 P1, F2 P2, F3 Ticket, F4 P3, F5 P4, F6 PEC, F7 PEA, F8 PSA, F9
    // PSC. PSA comes before PSC here, as in ActualizaSensores.
    static const Det dets[9] = {
        {{80, 607}, QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "P1"), {30, 605}},   {{80, 495}, QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "P2"), {30, 493}},   {{331, 127}, QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "Ticket"), {380, 125}},
        {{508, 95}, QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "P3"), {558, 93}},   {{508, 7}, QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "P4"), {558, 5}},     {{79, 549}, QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "PEC"), {30, 547}},
        {{386, 549}, QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "PEA"), {436, 547}}, {{193, 29}, QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "PSA"), {143, 27}}, {{508, 29}, QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "PSC"), {558, 27}},
    };
    for (int k = 0; k < 9; ++k) {
        auto *f = new TImage(m);
        f->setObjectName(QStringLiteral("F%1").arg(k + 1));
        f->setGeometry(dets[k].at.x(), dets[k].at.y(), 46, 16);
        f->setList(&detectores());
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
        // F[k] has to be stored before detector(k + 1, ...), which reads F[k].
        F[k] = f;
        detector(k + 1, false);
        texto(m, dets[k].rotulo, QRect(dets[k].rotuloAt, QSize(50, 20)))->setStyleSheet(QStringLiteral("font-weight: bold"));
    }
    texto(m, QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "EN_A ->"), QRect(135, 590, 60, 18));
    texto(m, QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "<- EN_C"), QRect(205, 590, 60, 18));
    texto(m, QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "<- SA_A"), QRect(385, 70, 60, 18));
    texto(m, QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "SA_C ->"), QRect(455, 70, 60, 18));

    const auto botonCoche = [&](const char *nome, int left) {
        auto *b = new QPushButton(m);
        b->setObjectName(QLatin1String(nome));
        b->setGeometry(left, 616, 145, 44);
        b->setCursor(Qt::PointingHandCursor);
        // Both car buttons start disabled; BloqueaExtra and the car phases enable them.
        b->setEnabled(false);
        return b;
    };
    Btn_EntraCoche = botonCoche("Btn_EntraCoche", 320);
    Btn_SaleCoche = botonCoche("Btn_SaleCoche", 472);
    connect(Btn_EntraCoche, &QPushButton::clicked, this, &Tfrm_aparcamiento::Btn_EntraCocheClick);
    connect(Btn_SaleCoche, &QPushButton::clicked, this, &Tfrm_aparcamiento::Btn_SaleCocheClick);

    const auto digito = [&](const char *nome, int left) {
        auto *d = new TplLed7Seg(m);
        d->setObjectName(QLatin1String(nome));
        d->setGeometry(left, 256, 47, 76);
        d->setValue(0);
        return d;
    };
    // Coches_1 shows the tens and Coches_0 the units, as amosaCoches writes them.
    Coches_1 = digito("Coches_1", 262);
    Coches_0 = digito("Coches_0", 310);
    texto(m, QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "Coches"), QRect(262, 336, 95, 20))->setAlignment(Qt::AlignCenter);

    // ---- the operator panel
    const auto boton = [&](const char *nome, const char *picture, const char *t, int y, int sinal, int32_t repouso) {
        texto(Panel_Mando, t, QRect(76, y + 10, 220, 20));
        return pulsador(Panel_Mando, nome, QStringLiteral(":/pictures/common/%1.svg").arg(QLatin1String(picture)),
                        QRect(24, y, 40, 40), sinal, repouso);
    };
    Btn_Adiante = boton("Btn_Adiante", "pulsador_verde", QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "P NO"), 36, sMarcha, 0);
    // The emergency button rests at 1 (normally closed) and the others at 0, matching FormShow
    // setting sParo to 1.
    Btn_Emergencia = boton("Btn_Emergencia", "pulsador_vermello", QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "P NC"), 90, sParo, 1);
    Btn_Atras = boton("Btn_Atras", "pulsador_negro", QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "Reset contador coches"), 144, sReset, 0);
    // The reset button also clears the count (its pulse comes from the frame).
    connect(Btn_Atras, &QToolButton::clicked, this, &Tfrm_aparcamiento::contadorACero);

    // ---- motion: a car already under way completes its moves, connected or not
    EntradaCoche = creaTimer("EntradaCoche", 50, 0, [this] { EntradaCocheTimer(); });
    SalidaCoche = creaTimer("SalidaCoche", 50, 0, [this] { SalidaCocheTimer(); });
    // The barrier timers are started either by ordes from the PLC orders or by the car phases;
    // each one disables itself when its barrier reaches its end place or is blocked.
    AbrePuerta_Entrada = creaTimer("AbrePuerta_Entrada", 50, 0, [this] { AbrePuerta_EntradaTimer(); });
    CierraPuerta_Entrada = creaTimer("CierraPuerta_Entrada", 50, 0, [this] { CierraPuerta_EntradaTimer(); });
    AbrePuerta_Salida = creaTimer("AbrePuerta_Salida", 50, 0, [this] { AbrePuerta_SalidaTimer(); });
    CierraPuerta_Salida = creaTimer("CierraPuerta_Salida", 50, 0, [this] { CierraPuerta_SalidaTimer(); });

    retranslateUi();
}

void Tfrm_aparcamiento::retranslatePlanta()
{
    // The ampersand gives each button its keyboard mnemonic.
    Btn_EntraCoche->setText(trPlanta(QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "&Entra coche")));
    Btn_SaleCoche->setText(trPlanta(QT_TRANSLATE_NOOP("Tfrm_aparcamiento", "&Sale coche")));
}

void Tfrm_aparcamiento::FormShow()
{
    PlantWindow::FormShow(); // controls at rest, PonMarcaPLC, LeeIni
    // After the base FormShow every produced signal is cleared, sParo is set back to its rest
    // value of 1, and both phases and the count return to zero.
    estado().SinalS.fill(0);
    estado().SinalS[sParo] = 1;
    plantaModulo() = Estado{};
}

// The exit button is always disabled here; only the end of an entry, or an exit that leaves cars
// counted, enables it again.
void Tfrm_aparcamiento::BloqueaExtra(bool bloqueado)
{
    // Connected: cars may come in; the exit waits for the end of the next entry.
    Btn_EntraCoche->setEnabled(bloqueado);
    Btn_SaleCoche->setEnabled(false);
}

// Picture index is 0 or 1 for a normal detector and 2 or 3 for a mirrored one, plus 1 when active;
// for example k = 4 active gives 2 + 1 = 3. k must be 1..9.
void Tfrm_aparcamiento::detector(int k, bool activo)
{
    F[k - 1]->setPicture((espellado[k - 1] ? 2 : 0) + (activo ? 1 : 0));
}

// For example a count of 37 gives units 7 and tens 3.
void Tfrm_aparcamiento::amosaCoches()
{
    // Two digits show 0 .. 99: a count below (a reset with cars inside) shows 00, above 99 shows 99.
    const int n = std::clamp(plantaModulo().ContadorCoches, 0, 99);
    Coches_0->setValue(n % 10);
    Coches_1->setValue(n / 10);
}

void Tfrm_aparcamiento::contadorACero()
{
    plantaModulo().ContadorCoches = 0;
    amosaCoches();
}

// Sends the reset pulse to the PLC and clears the count at the same time.
void Tfrm_aparcamiento::Btn_AtrasClick()
{
    Pulsa(sReset);
    contadorACero();
}

// ---------------------------------------------------------------- data tick

void Tfrm_aparcamiento::ordes(int abre, int pecha, TTimer *abreTimer, TTimer *pechaTimer)
{
    // Both orders at once leave the barrier as it was.
    if (on(abre) && !on(pecha))
        abreTimer->setEnabled(true);
    else if (!on(abre) && on(pecha))
        pechaTimer->setEnabled(true);
    else if (!on(abre) && !on(pecha)) {
        // With no order at all both timers stop, so a barrier halts wherever it stands; with both
        // orders the running timer keeps going.
        abreTimer->setEnabled(false);
        pechaTimer->setEnabled(false);
    }
}

// Called on each data tick. The limit switches are refreshed last, from wherever the barrier
// timers have moved the barriers by now.
void Tfrm_aparcamiento::RegrasMaqueta()
{
    SemaforoLedVerde->setState(on(eVerde) ? TAdvLed::lsOn : TAdvLed::lsOff);
    SemaforoLedRojo->setState(on(eRojo) ? TAdvLed::lsOn : TAdvLed::lsOff);
    ordes(EN_A, EN_C, AbrePuerta_Entrada, CierraPuerta_Entrada);
    ordes(SA_A, SA_C, AbrePuerta_Salida, CierraPuerta_Salida);
    ActualizaSensores();
}

// The barriers' limit switches; the photocells and the ticket reader follow the cars.
void Tfrm_aparcamiento::ActualizaSensores()
{
    Sinais &s = estado().SinalS;
    // The entry barrier is closed at x <= 131 and open at x >= 257, while the exit barrier is
    // closed at x >= 381 and open at x <= 255. In between, neither switch of that barrier is on.
    s[sPEC] = Puerta_Entrada->x() <= entradaPechada ? 1 : 0;
    s[sPEA] = Puerta_Entrada->x() >= entradaAberta ? 1 : 0;
    s[sPSC] = Puerta_Salida->x() >= saidaPechada ? 1 : 0;
    s[sPSA] = Puerta_Salida->x() <= saidaAberta ? 1 : 0;
    // Detectors 6 to 9 show the four limit switches, with PSA on F8 and PSC on F9 as laid out in
    // the constructor.
    detector(6, s[sPEC]);
    detector(7, s[sPEA]);
    detector(9, s[sPSC]);
    detector(8, s[sPSA]);
}

// ---------------------------------------------------------------- barriers

void Tfrm_aparcamiento::moveBarreira(TplRectShape *b, TindLed *l, int dx, bool lime)
{
    // The lamp stays lit on every step, and the timer that finishes or is blocked turns it off.
    b->move(b->x() + dx, b->y());
    l->setLedColorOn(lime ? QColor(0, 255, 0) : QColor(255, 0, 0));
    l->setLedValue(true);
}

void Tfrm_aparcamiento::AbrePuerta_EntradaTimer()
{
    // Moving in steps of 2 from 131, the barrier reaches exactly 257 after 63 steps; the exit
    // barrier needs 63 steps as well, from 381 to 255.
    if (Puerta_Entrada->x() < entradaAberta)
        return moveBarreira(Puerta_Entrada, L1, pasoBarreira, true);
    AbrePuerta_Entrada->setEnabled(false);
    L1->setLedValue(false);
}

void Tfrm_aparcamiento::CierraPuerta_EntradaTimer()
{
    // The barrier never comes down on a car under it.
    const int top = CocheEntrada->y();
    // While the car's top is within 505..585 the timer disables itself and leaves the barrier
    // where it is; ordes or entry phase 5 must start it again.
    if (Puerta_Entrada->x() > entradaPechada && (top > baixoBarreiraMax || top < baixoBarreiraMin))
        return moveBarreira(Puerta_Entrada, L1, -pasoBarreira, false);
    CierraPuerta_Entrada->setEnabled(false);
    L1->setLedValue(false);
}

void Tfrm_aparcamiento::AbrePuerta_SalidaTimer()
{
    if (Puerta_Salida->x() > saidaAberta)
        return moveBarreira(Puerta_Salida, L2, -pasoBarreira, true);
    AbrePuerta_Salida->setEnabled(false);
    L2->setLedValue(false);
}

void Tfrm_aparcamiento::CierraPuerta_SalidaTimer()
{
    if (Puerta_Salida->x() < saidaPechada)
        return moveBarreira(Puerta_Salida, L2, pasoBarreira, false);
    CierraPuerta_Salida->setEnabled(false);
    L2->setLedValue(false);
}

// ---------------------------------------------------------------- cars

void Tfrm_aparcamiento::Btn_EntraCocheClick()
{
    // Disabling the button keeps only one entering car on the way at a time.
    CocheEntrada->move(168, 700);
    CocheEntrada->show();
    plantaModulo().FaseEntrada = 0;
    EntradaCoche->setEnabled(true);
    Btn_EntraCoche->setEnabled(false);
}

void Tfrm_aparcamiento::Btn_SaleCocheClick()
{
    CocheSalida->move(421, 191);
    CocheSalida->show();
    plantaModulo().FaseSalida = 0;
    SalidaCoche->setEnabled(true);
    Btn_SaleCoche->setEnabled(false);
}

void Tfrm_aparcamiento::EntradaCocheTimer()
{
    Sinais &s = estado().SinalS;
    uint8_t &fase = plantaModulo().FaseEntrada;
    TImage *c = CocheEntrada;
    switch (fase) {
    case 0: // up to the first photocell
        // Starting at 700 in steps of 2, the car goes from 608 to 606. On the next tick 606 is not
        // above 607, so the first photocell lights.
        if (c->y() > 607) {
            c->move(c->x(), c->y() - pasoCoche);
        } else {
            detector(1, true);
            fase = 1;
        }
        break;
    case 1:
        // P1 is raised one tick after its detector lights, and the next phase starts only after
        // that.
        s[sEntrada1] = 1;
        fase = 2;
        break;
    case 2: // waits for the open order alone
        // The open order is acted on only while EN_C is off.
        if (on(EN_A) && !on(EN_C)) {
            AbrePuerta_Entrada->setEnabled(true);
            fase = 3;
        }
        break;
    case 3: // waits for the barrier fully open
        // sPEA is refreshed once per data tick by ActualizaSensores, so this phase can lag the
        // barrier by up to one tick.
        if (s[sPEA] > 0)
            fase = 4;
        break;
    case 4: // through the barrier to the second photocell
        if (c->y() > 495) {
            c->move(c->x(), c->y() - pasoCoche);
            // P1 drops once the car's top passes above 540.
            if (c->y() < 540) {
                s[sEntrada1] = 0;
                detector(1, false);
            }
        } else {
            // The car stops at 494, just above the 505..585 band, so CierraPuerta_EntradaTimer is
            // allowed to close behind it.
            detector(2, true);
            fase = 5;
        }
        break;
    case 5: // waits for the close order and the barrier closed
        // P2 is held every tick until the car is counted inside.
        s[sEntrada2] = 1;
        if (on(EN_C) && !on(EN_A)) {
            CierraPuerta_Entrada->setEnabled(true);
            // The close timer is enabled again on every tick, because it stops itself when it is
            // blocked; the phase moves on only when x reaches the closed place.
            if (Puerta_Entrada->x() <= entradaPechada)
                fase = 6;
        }
        break;
    default: // inside once both orders are withdrawn
        if (!on(EN_A) && !on(EN_C)) {
            detector(2, false);
            c->hide();
            L1->setLedValue(false);
            s[sEntrada2] = 0;
            // The exit button is enabled only while the count is above zero.
            ++plantaModulo().ContadorCoches;
            amosaCoches();
            fase = 0;
            EntradaCoche->setEnabled(false);
            Btn_EntraCoche->setEnabled(true);
            Btn_SaleCoche->setEnabled(plantaModulo().ContadorCoches > 0);
        }
        break;
    }
}

void Tfrm_aparcamiento::SalidaCocheTimer()
{
    Sinais &s = estado().SinalS;
    uint8_t &fase = plantaModulo().FaseSalida;
    TImage *c = CocheSalida;
    switch (fase) {
    case 0: // up to the ticket reader
        // From 191 in steps of 2 the car stops at 127, after 32 moves.
        if (c->y() > 127)
            c->move(c->x(), c->y() - pasoCoche);
        else
            fase = 1;
        break;
    case 1:
        detector(3, true);
        s[sTiket] = 1;
        fase = 2;
        break;
    case 2: // up to the barrier
        // From 127 the car stops at 95 and waits at the barrier.
        if (c->y() > 95)
            c->move(c->x(), c->y() - pasoCoche);
        else
            fase = 3;
        break;
    case 3: // waits for the open order alone
        // P3 and its detector are set on every tick of the wait.
        detector(4, true);
        s[sSalida1] = 1;
        if (on(SA_A) && !on(SA_C)) {
            AbrePuerta_Salida->setEnabled(true);
            fase = 4;
        }
        break;
    case 4: // out through the open barrier, on until the close order
        // The car moves only while the barrier is fully open, so a barrier that starts closing
        // halts it.
        if (Puerta_Salida->x() <= saidaAberta) {
            s[sTiket] = 0;
            detector(3, false);
            c->move(c->x(), c->y() - pasoCoche);
            // P3 drops once the top reaches 32. Past -40 the car has left the yard and P4 rises,
            // and the car keeps climbing until SA_C arrives alone.
            if (c->y() <= 32) {
                s[sSalida1] = 0;
                detector(4, false);
            }
            if (c->y() <= -40) {
                s[sSalida2] = 1;
                detector(5, true);
                if (!on(SA_A) && on(SA_C))
                    fase = 5;
            }
        }
        break;
    default: // gone once the barrier is closed and both orders withdrawn
        // Unlike the entry barrier, the exit close timer has no car check; it is enabled again on
        // every tick until the barrier is closed.
        CierraPuerta_Salida->setEnabled(true);
        if (Puerta_Salida->x() >= saidaPechada && !on(SA_A) && !on(SA_C)) {
            c->hide();
            s[sSalida2] = 0;
            // If the count was reset while a car was leaving, it can fall below zero here, and
            // amosaCoches then shows 00.
            --plantaModulo().ContadorCoches;
            L2->setLedValue(false);
            Btn_SaleCoche->setEnabled(plantaModulo().ContadorCoches != 0);
            amosaCoches();
            detector(5, false);
            fase = 0;
            SalidaCoche->setEnabled(false);
        }
        break;
    }
}
