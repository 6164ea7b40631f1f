// Processor time and memory of every window of the launcher's factory table (the eleven
// plants and the eight trainer panels), each connected to its family's test peer and left
// running in steady state: the window's real timers, the launcher's 50 ms exchange timer
// handing each exchange to the link's worker, the peer started by this program on a free
// port on loopback. The link is connected with the connection dialog's steps, then the
// window's own "&Conectar" runs. The PLC's outputs are set in the peer once, so the plant
// works (motors, valves, lamps, an analog word) while it is measured.
//
// Each window runs in a process of its own (this program with --only), so the memory shown
// is that window's and nothing left by the one before.
//
//   bench_fiestras [--only INSTANCE] [--shots DIR]
//     --only   one window, by its instance name (frm_cintas ...)
//     --shots  after the measurement each window is grabbed to DIR/<instance>.png, and the
//              pictures are put together in DIR/contact.png
#include "../tests/link/intercambio.h"
#include "app/fiestras.h"
#include "frames/fiestraconectada.h"
#include "link/disposicion.h"
#include "link/enlace.h"
#include "link/exchangetimer.h"
#include "link/ficheiroini.h"
#include "link/mensaxes.h"
#include "models/plantwindow.h"
#include "proceso.h"
#include "widgets/aparencia.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int AsentoMs = 5000;  // after the connect, before the measurement: the plants settle
                                // (the analog tank's valve opens 0.1 % a tick at its slowest)
constexpr int MedidaMs = 8000;  // wall time measured
constexpr double MetaCpu = 3.0; // goals: % of one core, and bytes of peak resident memory
constexpr double MetaMemoria = 80e6;

const char *const nomesFamilia[] = {"Codesys ControlWin", "Omron", "Schneider", "Schneider M221",
                                    "S7-1200/1500",       "S7-300", "LOGO!",    "VisualPLC"};

const char *peerDe(int familia)
{
    switch (familia) {
    case drvCodesys:
    case drvSchneider:
    case drvSchneiderM221: return "libmodbus server";
    case drvOmron: return "FINS responder";
    case drvVisualPLC: return "VisualPLC stand-in";
    default: return "node-snap7 server";
    }
}

// How each window is run: its family, the address spins set before "&Conectar" (as the
// family's end-to-end test sets them), and what the PLC's outputs hold: the window's output
// word (bit k is the read signal on item k; plants get one bit per signal in order) and the
// value of every analog output word.
struct Axuste {
    const char *instancia;
    int familia;
    const char *spins; // "IB=2 QB=4": SpinIB, SpinQB
    uint16_t saidas;
    uint16_t palabra;
    const char *traballo; // what the outputs make the plant do
};

const Axuste axustes[] = {
    // Plants: every family drives some plant.
    {"frm_aparcamiento", drvSchneiderM221, "IB=16 QB=48", 0x0005, 0, "green sign, entry barrier opens"},
    {"frm_cintas", drvS7_1200, "IB=2 QB=4", 0x0055, 0, "C1+ C2+ C3+ D+: boxes travel"},
    {"frm_depositoanaloxico", drvLogo, "IB=0 IW=64 QW=80 IWL=0 IWH=1000 QWL=0 QWH=1000", 0, 400, "valve word 40 %"},
    {"frm_depositosimple", drvOmron, "IB=10 QB=20", 0x0003, 0, "pump and its lamp on"},
    {"frm_dosifica", drvVisualPLC, "IB=4 QB=2", 0x0021, 0, "tray right, lamp L1"},
    {"frm_embotella", drvCodesys, "IB=2 QB=5 IW=4 IWL=0 IWH=1000", 0x000d, 0, "hopper valve, M1 M2: bottles move"},
    {"frm_taladro", drvSchneider, "IB=24 QB=0", 0x0003, 0, "drill and countersink spin"},
    {"frm_neumatica", drvCodesys, "IB=4 QB=7", 0x0101, 0, "A+ and lamp L1"},
    {"frm_semaforo", drvS7_1200, "IB=2 QB=10", 0x022c, 0, "lamps of the first step"},
    {"frm_mezclado", drvS7_300, "IB=1 QB=2 IW=256 QW=272 IWH=27648 QWH=27648", 0x0003, 6912,
     "V1 V2 fill, heater 25 %"},
    {"frm_vagoneta", drvCodesys, "IB=4 QB=2", 0x0001, 0, "cart to the right"},
    // Panels, each on its own family: every other lamp lit, voltmeters at about 5 V.
    {"frm_simuladorcode", drvCodesys, "IB=3 QB=2 IW=5 QW=7 IWL=0 IWH=10000 QWL=0 QWH=1000", 0x5555, 500, "lamps, 5 V"},
    {"frm_simuladoromron", drvOmron, "IB=10 QB=20 IW=100 QW=200 IWL=0 IWH=1000 QWL=0 QWH=1000", 0x5555, 500,
     "lamps, 5 V"},
    {"frm_simuladorschneider", drvSchneider, "IB=18 QB=0 IW=10 QW=2 IWL=0 IWH=1000 QWL=0 QWH=1000", 0x5555, 500,
     "lamps, 5 V"},
    {"frm_simuladorm221", drvSchneiderM221, "IB=100 QB=200 IW=10 QW=20 IWL=0 IWH=1000 QWL=0 QWH=1000", 0x5555, 500,
     "lamps, 5 V"},
    {"frm_simulador", drvS7_1200, "IB=3 QB=5 IW=64 QW=80", 0x5555, 13824, "lamps, 5 V"},
    {"frm_simulador300", drvS7_300, "IB=3 QB=5 IW=64 QW=80", 0x5555, 13824, "lamps, 5 V"},
    {"frm_simuladorlogo", drvLogo, "IW=4 QW=6", 0x5555, 500, "lamps, 5 V"},
    {"frm_simuladorvplc", drvVisualPLC, "IB=5 QB=2 IW=1 QW=6 IWL=0 IWH=1000 QWL=0 QWH=1000", 0x5555, 500,
     "lamps, 5 V"},
};

const Axuste *axusteDe(const QString &instancia)
{
    for (const Axuste &a : axustes)
        if (instancia == QLatin1String(a.instancia))
            return &a;
    return nullptr;
}

// The windows of the factory table in its order, plants first; an error names a window of
// the table this program has no row for, or a panel that is not on its own family.
struct Fiestra {
    const Axuste *axuste;
    FabricaFiestra crea;
};

std::vector<Fiestra> fiestras(QString *erro)
{
    std::vector<Fiestra> v;
    const auto engade = [&](const QString &instancia, const FabricaFiestra &crea, int familiaPropia) {
        const Axuste *a = axusteDe(instancia);
        if (!a)
            *erro += QStringLiteral("no row for %1; ").arg(instancia);
        else if (familiaPropia >= 0 && a->familia != familiaPropia)
            *erro += QStringLiteral("%1 is the panel of family %2; ").arg(instancia).arg(familiaPropia);
        else
            v.push_back({a, crea});
    };
    for (const FiestraMaqueta &m : fiestrasMaquetas())
        engade(m.instancia, m.crea, -1);
    const std::vector<FiestraPanel> paneis = fiestrasPaneis();
    for (size_t i = 0; i < paneis.size(); ++i)
        engade(paneis[i].instancia, paneis[i].crea, int(i));
    return v;
}

QStringList &mensaxes()
{
    static QStringList m;
    return m;
}
void recolle(QWidget *, const QString &text) { mensaxes() << text; }

// The value the PLC's memory gives one output byte of the image: the window's digital
// output bytes carry `saidas`, every other byte half of the analog word `palabra`, high
// byte first (even register bytes for Codesys, odd positions of the arrays otherwise).
uint8_t valorSaida(int familia, intercambio::Ref r, int qb, uint16_t saidas, uint16_t palabra)
{
    using intercambio::Campo;
    for (int k = 0; k < 2; ++k) {
        const bool dixital = familia == drvCodesys ? r.campo == Campo::SC && r.i == ((qb + k) ^ 1)
                                                   : r.campo == Campo::SD && r.i == 1 + k;
        if (dixital)
            return uint8_t(saidas >> (8 * k));
    }
    const bool alto = familia == drvCodesys ? r.i % 2 == 0 : r.i % 2 == 1;
    return uint8_t(alto ? palabra >> 8 : palabra & 0xff);
}

struct Resultado {
    double cpuPorcento = 0, rssMiB = 0, picoMiB = 0;
    int ticksDatos = 0, ticksIntercambio = 0, aplicados = 0;
    bool saidasVistas = false;
    QString fallo;
};

void imprimeCabeceira()
{
    std::printf("Every window of the launcher's factory table, connected to its family's test peer on\n"
                "loopback, real timers and the launcher's 50 ms exchange timer, each window in a process\n"
                "of its own; %d s settling after \"&Conectar\", then %d s measured. The PLC's outputs are\n"
                "set once in the peer so the plant works; \"seen\" when the window's image holds them.\n"
                "Exchange: ticks of the 50 ms timer (exchanges the worker's results were applied for).\n",
                AsentoMs / 1000, MedidaMs / 1000);
    std::printf("Goal: under %.0f %% of one core, peak resident memory under %.0f MB (%.1f MiB).\n\n", MetaCpu,
                MetaMemoria / 1e6, MetaMemoria / 1048576.0);
    std::printf("| %-22s | %-18s | %-18s | %-40s | %9s | %-15s | %10s | %-16s | %-10s |\n", "window", "family",
                "peer", "plant (PLC outputs)", "cpu %", "RSS MiB now/peak", "data ticks", "exchange (appl.)",
                "goal");
    std::printf("|------------------------|--------------------|--------------------|----------------------------------"
                "--------|-----------|-----------------|------------|------------------|------------|\n");
}

void imprimeFila(const Axuste &a, const Resultado &r)
{
    const QString traballo = QStringLiteral("%1, %2").arg(QLatin1String(a.traballo),
                                                          r.saidasVistas ? QStringLiteral("seen") : QStringLiteral("NOT seen"));
    if (!r.fallo.isEmpty()) {
        std::printf("| %-22s | %-18s | %-18s | FAILED: %s\n", a.instancia, nomesFamilia[a.familia], peerDe(a.familia),
                    qPrintable(r.fallo));
        return;
    }
    const bool cpuBen = r.cpuPorcento < MetaCpu, memoriaBen = r.picoMiB * 1048576.0 < MetaMemoria;
    const char *meta = cpuBen && memoriaBen ? "met" : !cpuBen && !memoriaBen ? "NOT met" : !cpuBen ? "NOT (cpu)" : "NOT (mem)";
    const QString memoria = QStringLiteral("%1 / %2").arg(r.rssMiB, 0, 'f', 1).arg(r.picoMiB, 0, 'f', 1);
    // VisualPLC's shared memory is exchanged within the tick itself, on this thread.
    const QString intercambio = a.familia == drvVisualPLC
                                    ? QStringLiteral("%1 (in tick)").arg(r.ticksIntercambio)
                                    : QStringLiteral("%1 (%2)").arg(r.ticksIntercambio).arg(r.aplicados);
    std::printf("| %-22s | %-18s | %-18s | %-40s | %9.2f | %-15s | %10d | %-16s | %-10s |\n", a.instancia,
                nomesFamilia[a.familia], peerDe(a.familia), qPrintable(traballo), r.cpuPorcento, qPrintable(memoria),
                r.ticksDatos, qPrintable(intercambio), meta);
}

// One window: its peer, the link, the window connected and working, measured; grabbed to
// `shots` when given.
Resultado mide(const Fiestra &f, const QString &shots)
{
    const Axuste &a = *f.axuste;
    Resultado r;
    std::unique_ptr<intercambio::Planta> planta = intercambio::creaPlanta(a.familia);
    if (!planta->arranca(&r.fallo))
        return r;
    ImaxeES io;
    EnlacePLC link(io, planta->vpu());
    QStringList informes;
    link.ponInforme([&](const QString &t) { informes << t; });
    if (!planta->conecta(link, io)) {
        r.fallo = QStringLiteral("the connection dialog's steps failed");
        return r;
    }
    io.PLCConectado = true;
    int ticks = 0;
    QtExchangeTimer exchange([&] {
        ++ticks;
        link.TiempoLecturaEscrituraTimer();
    });
    io.TiempoLecturaEscritura = &exchange;

    std::unique_ptr<QDialog> dialogo(f.crea(nullptr, io));
    auto *w = qobject_cast<FiestraConectada *>(dialogo.get());
    if (!w) {
        r.fallo = QStringLiteral("not a connected window");
        return r;
    }
    w->show(); // FormShow
    if (auto *p = qobject_cast<PlantWindow *>(w)) {
        for (int i = 1; i <= p->definicion().lidas.size(); ++i)
            p->Cmb_E(i)->setCurrentIndex(i - 1);
        for (int i = 1; i <= p->definicion().producidas.size(); ++i)
            p->Cmb_S(i)->setCurrentIndex(i - 1);
    }
    for (const QString &par : QString::fromLatin1(a.spins).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList kv = par.split(QLatin1Char('='));
        QSpinBox *s = w->control<QSpinBox>(QStringLiteral("Spin") + kv.value(0));
        if (!s) {
            r.fallo = QStringLiteral("no spin Spin") + kv.value(0);
            return r;
        }
        s->setValue(kv.value(1).toInt());
    }
    int ticksDatos = 0;
    QObject::connect(w->TimerDatos, &TTimer::timeout, [&] { ++ticksDatos; });
    w->MnuConectarClick();
    if (!w->conectado() || !mensaxes().isEmpty()) {
        r.fallo = QStringLiteral("\"&Conectar\" refused: ") + mensaxes().join(QStringLiteral(" / "));
        return r;
    }

    const QSpinBox *spinQB = w->control<QSpinBox>(QStringLiteral("SpinQB"));
    const int qb = spinQB ? spinQB->value() : 0;
    QByteArray v;
    for (const intercambio::Ref &ref : planta->saidas(io))
        v += char(valorSaida(a.familia, ref, qb, a.saidas, a.palabra));
    if (!planta->poeSaidas(io, v)) {
        r.fallo = QStringLiteral("the peer refused the outputs");
        return r;
    }

    proceso::runFor(AsentoMs);
    ticksDatos = ticks = 0;
    const int aplicados0 = link.intercambiosAplicados();
    const double c0 = proceso::cpuSeconds();
    QElapsedTimer t;
    t.start();
    proceso::runFor(MedidaMs);
    const double cpu = proceso::cpuSeconds() - c0;
    r.cpuPorcento = 100.0 * cpu / (double(t.elapsed()) / 1000.0);
    r.ticksDatos = ticksDatos;
    r.ticksIntercambio = ticks;
    r.aplicados = link.intercambiosAplicados() - aplicados0;
    r.rssMiB = proceso::procMiB("VmRSS:");
    r.picoMiB = proceso::procMiB("VmHWM:");
    r.saidasVistas = Disposicion::leByteSaida(io, a.familia, qb, 0) == uint8_t(a.saidas)
                     && Disposicion::leByteSaida(io, a.familia, qb, 1) == uint8_t(a.saidas >> 8);
    if (!informes.isEmpty())
        r.fallo = QStringLiteral("the link reported: ") + informes.join(QStringLiteral(" / "));

    if (!shots.isEmpty() && !w->grab().save(QDir(shots).filePath(QLatin1String(a.instancia) + QStringLiteral(".png"))))
        r.fallo = QStringLiteral("the picture could not be written to ") + shots;
    w->MnuDesconectarClick();
    dialogo.reset();
    link.agardaIntercambio();
    if (a.familia == drvS7_1200 || a.familia == drvS7_300 || a.familia == drvLogo)
        link.pechaSocketS7();
    return r;
}

// Every window's picture on one sheet, in the table's order, named under each.
bool follaDeContactos(const QString &shots, const std::vector<Fiestra> &v)
{
    QStringList args{QStringLiteral("-label"), QStringLiteral("%f")};
    for (const Fiestra &f : v)
        args << QDir(shots).filePath(QLatin1String(f.axuste->instancia) + QStringLiteral(".png"));
    args << QStringLiteral("-tile") << QStringLiteral("4x") << QStringLiteral("-geometry")
         << QStringLiteral("480x+8+8") << QDir(shots).filePath(QStringLiteral("contact.png"));
    QProcess montage;
    montage.setProcessChannelMode(QProcess::ForwardedChannels);
    montage.start(QStringLiteral("montage"), args);
    return montage.waitForFinished(120000) && montage.exitStatus() == QProcess::NormalExit && montage.exitCode() == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setFont(fonteDoPrograma());
    QString only, shots;
    bool soFila = false; // a run of one window for the all-windows run: its row alone
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--only") && i + 1 < args.size())
            only = args[++i];
        else if (args[i] == QLatin1String("--shots") && i + 1 < args.size())
            shots = args[++i];
        else if (args[i] == QLatin1String("--row"))
            soFila = true;
        else {
            std::fprintf(stderr, "usage: bench_fiestras [--only INSTANCE] [--shots DIR]\n");
            return 2;
        }
    }
    QString erro;
    std::vector<Fiestra> todas = fiestras(&erro);
    if (!erro.isEmpty()) {
        std::fprintf(stderr, "bench_fiestras: %s\n", qPrintable(erro));
        return 1;
    }
    std::vector<Fiestra> escollidas;
    for (const Fiestra &f : todas)
        if (only.isEmpty() || only == QLatin1String(f.axuste->instancia))
            escollidas.push_back(f);
    if (escollidas.empty()) {
        std::fprintf(stderr, "bench_fiestras: no window %s; the windows are:", qPrintable(only));
        for (const Fiestra &f : todas)
            std::fprintf(stderr, " %s", f.axuste->instancia);
        std::fprintf(stderr, "\n");
        return 2;
    }
    if (!shots.isEmpty() && !QDir().mkpath(shots)) {
        std::fprintf(stderr, "bench_fiestras: cannot create %s\n", qPrintable(shots));
        return 1;
    }

    bool todoBen = true;
    if (!soFila) {
        QFile carga(QStringLiteral("/proc/loadavg"));
        if (carga.open(QIODevice::ReadOnly))
            std::printf("Load average at the start: %s\n", carga.readAll().trimmed().constData());
        imprimeCabeceira();
    }
    if (escollidas.size() == 1) {
        QTemporaryDir dir;
        FicheiroIni::ponRuta(dir.path() + QStringLiteral("/quarnelbox.ini"));
        Mensaxes::ponPresentador(&recolle);
        const Resultado r = mide(escollidas.front(), shots);
        imprimeFila(*escollidas.front().axuste, r);
        todoBen = r.fallo.isEmpty();
    } else {
        // One process per window: this program again, for that window alone.
        for (const Fiestra &f : escollidas) {
            std::fflush(stdout);
            QStringList a{QStringLiteral("--only"), QLatin1String(f.axuste->instancia), QStringLiteral("--row")};
            if (!shots.isEmpty())
                a << QStringLiteral("--shots") << shots;
            QProcess fillo;
            fillo.setProcessChannelMode(QProcess::ForwardedChannels);
            fillo.start(QCoreApplication::applicationFilePath(), a);
            const bool ok = fillo.waitForFinished(-1) && fillo.exitStatus() == QProcess::NormalExit
                            && fillo.exitCode() == 0;
            if (!ok) {
                std::printf("(%s did not end well)\n", f.axuste->instancia);
                todoBen = false;
            }
        }
    }
    if (!soFila && !shots.isEmpty()) {
        if (follaDeContactos(shots, escollidas))
            std::printf("\nPictures in %s, contact sheet %s\n", qPrintable(shots),
                        qPrintable(QDir(shots).filePath(QStringLiteral("contact.png"))));
        else {
            std::printf("\nthe contact sheet could not be made (ImageMagick's montage)\n");
            todoBen = false;
        }
    }
    return todoBen ? 0 : 1;
}
