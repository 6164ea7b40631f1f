/*
 * Simulates three conveyor belts, a lift platform on a rod and two boxes, with their state kept in
 * a static PlantaCintas that a worker thread (THilo1), started on connect, also uses. Every access
 * from this window locks its mutex. On each data tick RegrasMaqueta moves boxes along the belts
 * commanded by the PLC, within the limits set by the worker's flags, then derives the limit-switch
 * signals. TimerVastago moves the lift, and Timer_D draws the positions and lets falling boxes
 * drop. The worker is stopped on disconnect, on close and in the destructor.
 */
#include "cintas.h"

#include "link/mensaxes.h"
#include "widgets/leds.h"
#include "widgets/panels.h"
#include "widgets/picturelists.h"
#include "widgets/shapes.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <chrono>

namespace {
constexpr const char *ctx = "Tfrm_cintas";
// Column titles used by construeConfiguracion, marked for translation under this context.
const char *const tituloEntradas = QT_TRANSLATE_NOOP("Tfrm_cintas", "Entradas");
const char *const tituloSaidas = QT_TRANSLATE_NOOP("Tfrm_cintas", "Saídas");

PlantDefinition define()
{
    PlantDefinition d;
    d.contexto = ctx;
    d.caption = QT_TRANSLATE_NOOP("Tfrm_cintas", "Cintas transportadoras");
    d.seccion = QStringLiteral("Cintas");
    d.alturaCliente = 748;
    d.fondo = false;
    d.lidas = {{"C1+", "C1D"}, {"C1-", "C1I"}, {"C2+", "C2D"}, {"C2-", "C2I"},     {"C3+", "C3D"},
               {"C3-", "C3I"}, {"D+", "DD"},   {"D-", "DI"},   {"D_UP", "DUP"},   {"D_DOWN", "DDOWN"},
               {"L1"},         {"L2"},         {"L3"},         {"L4"},            {"L5"},
               {"L6"}};
    // PM, PP and PE, then FC01..FC12 appended below: 15 produced signals, the span of the first
    // remarcados range.
    d.producidas = {{"PM"}, {"PP"}, {QT_TRANSLATE_NOOP("Tfrm_cintas", "PE"), "PE"}};
    static const char *const fc[12] = {"FC01", "FC02", "FC03", "FC04", "FC05", "FC06",
                                       "FC07", "FC08", "FC09", "FC10", "FC11", "FC12"};
    for (const char *n : fc)
        d.producidas.append({n});
    // The saved key order is the produced signals, then the read ones, then IB and QB.
    for (const auto &s : d.producidas)
        d.ordeClaves << PlantDefinition::claveDe(s);
    for (const auto &s : d.lidas)
        d.ordeClaves << PlantDefinition::claveDe(s);
    d.ordeClaves << QStringLiteral("IB") << QStringLiteral("QB");
    d.remarcados = {{PlantDefinition::Tipo::producidas, 1, 15}, {PlantDefinition::Tipo::lidas, 1, 16}};
    d.itemsLidas = 16;
    d.itemsProducidas = 16;
    d.bytesSaidas = d.bytesEntradas = 2;
    d.NumSaidas = d.NumEntradas = 2;
    d.intervaloDatos = 100;
    d.geoMaqueta = QRect(11, 16, 683, 723);
    d.geoMando = QRect(703, 16, 304, 224);
    d.geoConfiguracion = QRect(703, 248, 304, 491);
    return d;
}

// Both ends are included, so entre(5, 5, 10) is true.
bool entre(int32_t v, int32_t a, int32_t b) { return v >= a && v <= b; }
// A box at this left stands over the platform (the worker's span for resting on it).
bool sobrePlataforma(int32_t x) { return entre(x, 220, 410); }
} // namespace

EstadoMaqueta &Tfrm_cintas::estadoModulo()
{
    static EstadoMaqueta e(definicionCintas());
    return e;
}

const PlantDefinition &Tfrm_cintas::definicionCintas()
{
    static const PlantDefinition d = define();
    return d;
}

// Shared with the worker thread and kept for the program's life, so a new worker can be handed the
// same object after a reconnect.
PlantaCintas &Tfrm_cintas::planta()
{
    static PlantaCintas p;
    return p;
}

// Parented on Panel_Maqueta1, so it may be called only after that panel exists.
TAdvLed *Tfrm_cintas::frecha(const char *nome, bool dereita, int x, int y)
{
    auto *l = new TAdvLed(Panel_Maqueta1);
    l->setObjectName(QLatin1String(nome));
    l->setGeometry(x, y, 40, 10);
    l->setKind(TAdvLed::lkCustom);
    const QString base = QStringLiteral(":/pictures/common/frecha_%1_").arg(QLatin1String(dereita ? "right" : "left"));
    l->setGlyphs(base + QStringLiteral("disabled.svg"), base + QStringLiteral("off.svg"), base + QStringLiteral("on.svg"));
    l->setBlinkDuration(200);
    l->setState(TAdvLed::lsOff);
    return l;
}

Tfrm_cintas::Tfrm_cintas(QWidget *owner, ImaxeES &io) : PlantWindow(owner, io, definicionCintas(), estadoModulo())
{
    // Called from this constructor, so this class's construeConfiguracion runs, which lays out the
    // configuration in two columns.
    construeConfiguracion();

    // ---- the live plant, over the plant panel of the layout (which stays disabled)
    Panel_Maqueta1 = panel(cliente(), QStringLiteral("Panel_Maqueta1"), definicion().geoMaqueta);
    Panel_Maqueta1->setEnabled(false);
    ponPanelConectado(Panel_Maqueta1);
    QWidget *m = Panel_Maqueta1;
    const QString pic = QStringLiteral(":/pictures/plants/cintas/%1.svg");
    Image1 = imaxe(m, pic.arg(QLatin1String("base")), QRect(290, 476, 100, 246), QStringLiteral("Image1"));
    // Timer_D later draws the rod at NivelD + 20 and the platform at NivelD.
    V1 = imaxe(m, pic.arg(QLatin1String("vastago")), QRect(329, 320, 20, 400), QStringLiteral("V1"));
    C1 = imaxe(m, pic.arg(QLatin1String("cinta")), QRect(20, 200, 240, 20), QStringLiteral("C1"));
    C2 = imaxe(m, pic.arg(QLatin1String("cinta")), QRect(20, 400, 240, 20), QStringLiteral("C2"));
    C3 = imaxe(m, pic.arg(QLatin1String("cinta")), QRect(420, 300, 240, 20), QStringLiteral("C3"));
    V2 = imaxe(m, pic.arg(QLatin1String("plataforma")), QRect(265, 300, 150, 20), QStringLiteral("V2"));
    // Boxes start on C1 and C2 with their bottoms at the belts' tops (150 + 50 = 200, 350 + 50 =
    // 400), the same start rows Timer_D resets them to.
    Caja1 = imaxe(m, pic.arg(QLatin1String("caixa")), QRect(20, 150, 50, 50), QStringLiteral("Caja1"));
    Caja2 = imaxe(m, pic.arg(QLatin1String("caixa2")), QRect(20, 350, 50, 50), QStringLiteral("Caja2"));
    for (const auto &[t, x, y] : {std::tuple{"C1", 130, 224}, {"C2", 130, 424}, {"C3", 530, 324}, {"D", 395, 480}})
        etiqueta(m, QLatin1String(t), x, y, QLatin1String(t))->setStyleSheet(QStringLiteral("font-weight: bold"));

    // L_D_D and L_D_I ride on the platform; Timer_D moves them to NivelD + 5.
    L_C1_D = frecha("L_C1_D", true, 160, 205);
    L_C1_I = frecha("L_C1_I", false, 61, 205);
    L_C2_D = frecha("L_C2_D", true, 160, 405);
    L_C2_I = frecha("L_C2_I", false, 61, 405);
    L_C3_D = frecha("L_C3_D", true, 568, 305);
    L_C3_I = frecha("L_C3_I", false, 467, 305);
    L_D_D = frecha("L_D_D", true, 344, 305);
    L_D_I = frecha("L_D_I", false, 296, 305);

    // Sensor lamps, each beside the picture of its switch and its caption.
    static const struct {
        const char *nome;
        int x, y;
    } sensores[13] = {{},
                      {"LED7", 27, 249},  {"LED8", 243, 249}, {"LED9", 27, 449},  {"LED10", 243, 449},
                      {"LED11", 429, 349}, {"LED12", 644, 349}, {"L8", 228, 308}, {"L12", 444, 207},
                      {"L10", 444, 406},   {"L9", 249, 283},   {"L13", 427, 176}, {"L11", 427, 380}};
    for (int k = 1; k <= 12; ++k) {
        const auto &s = sensores[k];
        imaxe(m, QStringLiteral(":/pictures/common/final_carreira.svg"), QRect(s.x - 16, s.y - 8, 14, 17),
              QStringLiteral("SFC%1").arg(k, 2, 10, QLatin1Char('0')));
        FC[k] = new TindLed(m);
        FC[k]->setObjectName(QLatin1String(s.nome));
        FC[k]->setGeometry(s.x, s.y, 8, 8);
        FC[k]->setLedShape(TindLed::ledEllipse);
        FC[k]->setLedColorOn(QColor(0x00, 0xff, 0x00));  // lime
        FC[k]->setLedColorOff(QColor(0x00, 0x80, 0x00)); // green
        const QString t = QStringLiteral("FC%1").arg(k, 2, 10, QLatin1Char('0'));
        etiqueta(m, QLatin1String("Rot") + t, s.x - 18, s.y + 10, t)->setStyleSheet(QStringLiteral("font-size: 10px"));
    }

    // ---- the operator panel
    QWidget *p = Panel_Mando;
    Btn_Adiante = pulsador(p, "Btn_Adiante", QStringLiteral(":/pictures/common/pulsador_verde.svg"), QRect(24, 40, 44, 44),
                           sPM);
    Btn_Atras = pulsador(p, "Btn_Atras", QStringLiteral(":/pictures/common/pulsador_negro.svg"), QRect(24, 110, 44, 44),
                         sPP);
    etiqueta(p, QStringLiteral("RotPM"), 34, 86, QStringLiteral("PM"));
    etiqueta(p, QStringLiteral("RotPP"), 34, 156, QStringLiteral("PP"));
    // Yellow square behind the emergency stop.
    auto *amarelo = new TplRectShape(p);
    amarelo->setObjectName(QStringLiteral("CadroSeta"));
    amarelo->setGeometry(92, 44, 76, 76);
    amarelo->setBrushColor(QColor(0xf2, 0xc8, 0x1f));
    seta(p, QRect(100, 52, 60, 60), sPE);
    etiqueta(p, QStringLiteral("RotPE"), 122, 124, QStringLiteral("PE"));
    for (int k = 1; k <= 6; ++k) {
        LP[k] = new TAdvLed(p);
        LP[k]->setObjectName(QStringLiteral("LP%1").arg(k));
        LP[k]->setKind(TAdvLed::lkGreenLight);
        // Two rows of three; for example k = 5 gives x = 190 + 36 = 226 and y = 44 + 70 = 114.
        const int x = 190 + ((k - 1) % 3) * 36, y = 44 + ((k - 1) / 3) * 70;
        LP[k]->setGeometry(x, y, 28, 28);
        // RegrasMaqueta sets each lamp on or off from L1..L6 on every tick.
        LP[k]->setState(k == 1 ? TAdvLed::lsOff : TAdvLed::lsDisabled);
        etiqueta(p, QStringLiteral("RotL%1").arg(k), x + 6, y + 32, QStringLiteral("L%1").arg(k));
    }

    // Drawing first, then the lift: the connect starts them in this order after the data tick.
    Timer_D = creaTimer("Timer_D", 100, ParoDesconectar | ArrancaConectar, [this] { Timer_DTimer(); });
    TimerVastago = creaTimer("TimerVastago", 100, ParoDesconectar | ArrancaConectar, [this] { TimerVastagoTimer(); });

    retranslateUi();
}

// Stops the worker so no thread keeps running once the window is gone.
Tfrm_cintas::~Tfrm_cintas() { paraHilo(); }

void Tfrm_cintas::construeConfiguracion()
{
    PlantWindow::construeConfiguracion();
    // Two columns in place of the frame's one: the produced signals under "Entradas" with
    // the input byte, the read ones under "Saídas" with the output byte.
    QWidget *p = Panel_Configuracion;
    // The base's labels are hidden and only the combos and spin boxes are kept; the loop below
    // places those in new positions.
    for (QWidget *w : p->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QComboBox *>(w) && !qobject_cast<QSpinBox *>(w))
            w->hide();
    const auto coluna = [&](int x, const char *titulo, QSpinBox *spin, const QVector<PlantDefinition::Sinal> &sinais,
                            bool lidas) {
        texto(p, titulo, QRect(x, 26, 140, 20))->setAlignment(Qt::AlignCenter);
        spin->setGeometry(x + 35, 48, 70, 24);
        spin->setAlignment(Qt::AlignCenter);
        for (int i = 1; i <= sinais.size(); ++i) {
            // Rows are 25 apart from y 80, so the third row sits at y 130.
            const int y = 80 + (i - 1) * 25;
            texto(p, sinais[i - 1].texto, QRect(x + 4, y + 1, 62, 20));
            (lidas ? Cmb_E(i) : Cmb_S(i))->setGeometry(x + 68, y, 72, 22);
        }
    };
    // The produced signals go in the left column with the Cmb_S combos, and the read ones in the
    // right column with Cmb_E.
    coluna(6, tituloEntradas, SpinIB, definicion().producidas, false);
    coluna(156, tituloSaidas, SpinQB, definicion().lidas, true);
}

void Tfrm_cintas::retranslatePlanta()
{
    Panel_Maqueta1->setCaption(Mensaxes::maqueta());
    control<QLabel>(QStringLiteral("RotPE"))->setText(tr("PE"));
}

void Tfrm_cintas::FormShow()
{
    PlantWindow::FormShow(); // controls at rest, PonMarcaPLC, LeeIni
    // Resets the shared plant state and puts the belt pictures back at their layout places.
    planta().reinicia();
    C1->move(20, 200);
    C2->move(20, 400);
    C3->move(420, 300);
    for (TAdvLed *l : {L_C1_D, L_C1_I, L_C2_D, L_C2_I, L_C3_D, L_C3_I, L_D_D, L_D_I})
        l->setState(TAdvLed::lsOff);
}

// ---------------------------------------------------------------- worker

void Tfrm_cintas::paraHilo()
{
    // Returns at once when no worker exists, so the disconnect, close, connect and destructor
    // paths can all call it.
    if (!hilo_)
        return;
    hilo_->ParaEEspera();
    // The worker is destroyed only after ParaEEspera returns.
    hilo_.reset();
}

void Tfrm_cintas::PasosConexion()
{
    // Any earlier worker is stopped first, so at most one worker runs.
    paraHilo();
    hilo_ = std::make_unique<THilo1>(planta());
    hilo_->start();
}

void Tfrm_cintas::PasosDesconexion()
{
    // Arrows are switched off here because the data tick that would clear them is no longer
    // running.
    for (TAdvLed *l : {L_C1_D, L_C1_I, L_C2_D, L_C2_I, L_C3_D, L_C3_I, L_D_D, L_D_I}) {
        l->setState(TAdvLed::lsOff);
        l->setBlink(false);
    }
    paraHilo();
}

void Tfrm_cintas::PasosPeche() { paraHilo(); }

// With pasadas at 7 the loop waits until it reaches 9. wait_for releases the mutex while waiting
// and wakes every 50 ms to check hilo_ again, so it also returns when no worker exists.
void Tfrm_cintas::esperaPasada()
{
    PlantaCintas &pl = planta();
    std::unique_lock<std::mutex> l(pl.mutex);
    const uint64_t alvo = pl.pasadas + 2; // the pass under way may have read older positions
    while (hilo_ && pl.pasadas < alvo)
        pl.publicada.wait_for(l, std::chrono::milliseconds(50));
}

// ---------------------------------------------------------------- data tick

void Tfrm_cintas::ponSensor(int k, bool v)
{
    // FCk goes to signal sFC01 + k - 1, so FC01 is sFC01 itself.
    estado().SinalS[sFC01 + k - 1] = v ? 1 : 0;
    FC[k]->setLedValue(v);
}

void Tfrm_cintas::RegrasMaqueta()
{
    for (int k = 1; k <= 6; ++k)
        LP[k]->setState(on(eL1 + k - 1) ? TAdvLed::lsOn : TAdvLed::lsOff);

    PlantaCintas &pl = planta();
    // The lock is held for the rest of the tick, including sensores, so the worker never sees
    // half-moved boxes.
    std::lock_guard<std::mutex> lock(pl.mutex);
    PosicionsCintas &p = pl.pos;
    const BandeirasCintas &f = pl.flag;

    // Belts, command by command; within a command box 1 first.
    using Cond = bool (*)(const BandeirasCintas &, int);
    const struct {
        int sinal;
        TAdvLed *frecha;
        int dx;
        Cond move;
    } ordes[] = {
        {eC1D, L_C1_D, 5, [](const BandeirasCintas &f, int b) { return f.EnC1[b] && !f.Cae[b] && !f.ChoqueD_Der[b] && !f.ChoqueC3_Der[b]; }},
        {eC1I, L_C1_I, -5, [](const BandeirasCintas &f, int b) { return f.EnC1[b] && !f.ChoqueD_Izq[b] && !f.ChoqueC1_Izq[b] && !f.ChoqueC2_Izq[b]; }},
        {eC2D, L_C2_D, 5, [](const BandeirasCintas &f, int b) { return f.EnC2[b] && !f.Cae[b] && !f.ChoqueD_Der[b] && !f.ChoqueC3_Der[b]; }},
        {eC2I, L_C2_I, -5, [](const BandeirasCintas &f, int b) { return f.EnC2[b] && !f.ChoqueD_Izq[b] && !f.ChoqueC1_Izq[b] && !f.ChoqueC2_Izq[b]; }},
        {eC3D, L_C3_D, 5, [](const BandeirasCintas &f, int b) { return f.EnC3[b]; }},
        {eC3I, L_C3_I, -5, [](const BandeirasCintas &f, int b) { return f.EnC3[b] && !f.ChoqueD_Izq[b]; }},
        {eDD, L_D_D, 5, [](const BandeirasCintas &f, int b) { return f.EnD[b] && !f.ChoqueC3_Der[b]; }},
        {eDI, L_D_I, -5, [](const BandeirasCintas &f, int b) { return f.EnD[b] && !f.ChoqueC1_Izq[b] && !f.ChoqueC2_Izq[b]; }},
    };
    // Each active command steps box 1 and then box 2 by 5, each only when its own move rule allows
    // it.
    for (const auto &o : ordes) {
        // An idle command's arrow is switched off and stops blinking.
        if (!on(o.sinal)) {
            o.frecha->setState(TAdvLed::lsOff);
            o.frecha->setBlink(false);
            continue;
        }
        o.frecha->setBlink(true);
        for (int b = 1; b <= 2; ++b)
            if (o.move(f, b))
                p.CaixaX[b] += o.dx;
    }

    // Sensors, then levelling from them as they were read.
    sensores(p, f);
    // Runs only while neither lift command is on. FC07, FC08 and FC09 snap the level to 300, 200
    // and 400, and the last one that reads on wins.
    if (!on(eDUP) && !on(eDDOWN)) {
        const Sinais &s = estado().SinalS;
        if (s[sFC01 + 6])
            p.NivelD = 300;
        if (s[sFC01 + 7])
            p.NivelD = 200;
        if (s[sFC01 + 8])
            p.NivelD = 400;
    }
}

// Takes the lock itself, because sensores expects the caller to hold it.
void Tfrm_cintas::ActualizaSensores()
{
    PlantaCintas &pl = planta();
    std::lock_guard<std::mutex> lock(pl.mutex);
    sensores(pl.pos, pl.flag);
}

void Tfrm_cintas::sensores(const PosicionsCintas &p, const BandeirasCintas &f)
{
    // At the ends of the belts and at the lift's levels.
    const auto caixa = [&](int32_t y, int32_t x0, int32_t x1) {
        for (int b = 1; b <= 2; ++b)
            if (p.CaixaY[b] == y && entre(p.CaixaX[b], x0, x1))
                return true;
        return false;
    };
    // For example a box at y 150 and x 20 turns FC01 on, and a lift level of 297 turns FC07 on.
    const bool fc[10] = {false,
                         caixa(150, -10, 30),
                         caixa(150, 200, 250),
                         caixa(350, -10, 30),
                         caixa(350, 200, 250),
                         caixa(250, 385, 425),
                         caixa(250, 600, 650),
                         entre(p.NivelD, 290, 305),
                         entre(p.NivelD, 195, 205),
                         entre(p.NivelD, 390, 405)};
    for (int k = 1; k <= 9; ++k)
        ponSensor(k, fc[k]);
    // On the platform, as the worker sees them.
    ponSensor(10, f.DetectorFC10);
    ponSensor(11, f.DetectorFC11);
    ponSensor(12, f.DetectorFC12);
}

// ---------------------------------------------------------------- lift and drawing

void Tfrm_cintas::TimerVastagoTimer()
{
    PlantaCintas &pl = planta();
    std::lock_guard<std::mutex> lock(pl.mutex);
    PosicionsCintas &p = pl.pos;
    const BandeirasCintas &f = pl.flag;
    // Both commands on, or both off, leave the lift where it is.
    const bool sube = on(eDUP), baixa = on(eDDOWN);
    int dy = 0;
    if (sube && !baixa) {
        for (int b = 1; b <= 2; ++b) {
            // A box near a platform edge is first pushed onto the belt at that level, even when
            // PodeSubirD then forbids the rise.
            if (entre(p.CaixaX[b], 220, 235) && (p.NivelD == 200 || p.NivelD == 400))
                p.CaixaX[b] = 215; // back off the platform, onto its belt
            if (entre(p.CaixaX[b], 395, 410) && p.NivelD == 300)
                p.CaixaX[b] = 415; // onto C3
        }
        if (f.PodeSubirD)
            dy = -5;
    } else if (baixa && !sube && f.PodeBaixarD) {
        dy = 5;
    }
    if (dy == 0)
        return;
    // Boxes flagged on the platform move with it; when it rises, a falling box it passes is set on
    // its top.
    const int32_t antes = p.NivelD;
    p.NivelD += dy;
    for (int b = 1; b <= 2; ++b) {
        if (f.EnD[b])
            p.CaixaY[b] += dy;
        else if (dy < 0 && sobrePlataforma(p.CaixaX[b]) && entre(p.CaixaY[b] + p.CaixaAlto[b], p.NivelD + 1, antes))
            p.CaixaY[b] = p.NivelD - p.CaixaAlto[b]; // the rising platform meets a box falling onto it
    }
}

// Draws the shared positions, then lets each falling box drop 5 per tick.
void Tfrm_cintas::Timer_DTimer()
{
    PlantaCintas &pl = planta();
    std::lock_guard<std::mutex> lock(pl.mutex);
    PosicionsCintas &p = pl.pos;
    V2->move(V2->x(), p.NivelD);
    V1->move(V1->x(), p.NivelD + 20);
    Caja1->move(p.CaixaX[1], p.CaixaY[1]);
    Caja2->move(p.CaixaX[2], p.CaixaY[2]);
    L_D_D->move(L_D_D->x(), p.NivelD + 5);
    L_D_I->move(L_D_I->x(), p.NivelD + 5);
    static constexpr int32_t inicioY[3] = {0, 150, 350};
    for (int b = 1; b <= 2; ++b) {
        if (!pl.flag.Cae[b])
            continue;
        // fondo is the box's bottom before this step's drop.
        const int32_t fondo = p.CaixaY[b] + p.CaixaAlto[b];
        p.CaixaY[b] += 5;
        // A box that reaches the platform within this step lands on it, even when the
        // platform rose in the same period (the flags are from before both moves).
        if (sobrePlataforma(p.CaixaX[b]) && fondo <= p.NivelD && fondo + 5 > p.NivelD)
            p.CaixaY[b] = p.NivelD - p.CaixaAlto[b];
        // For example a box at y 795 reaches 800 and goes back to x 20 and its start row, 150 or
        // 350.
        if (p.CaixaY[b] >= 800) { // below the reset line: back to its start
            p.CaixaX[b] = 20;
            p.CaixaY[b] = inicioY[b];
        }
    }
}
