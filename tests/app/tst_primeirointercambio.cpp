// A window connected after another one: its first exchange carries its own inputs, never what
// the window used before left in the I/O image. On every plant and panel of the launcher's
// factory table, the image the exchange hands over at its first tick; and end to end through
// real peers, where two windows take the same PLC input bytes one after the other, the PLC
// never sees the other window's inputs there; where the next window takes other bytes, the
// PLC gets nothing of the window before either, and a window without analog inputs leaves the
// PLC's analog input registers alone.
#include "qboxtest.h"

#include <QSpinBox>
#include <memory>
#include <optional>

#include "../models/modelstest.h"
#include "fiestras.h"
#include "link/disposicion.h"
#include "models/aparcamiento.h"
#include "models/cintas.h"
#include "models/depositosimple.h"
#include "models/dosifica.h"
#include "models/mezclado.h"
#include "models/neumatica.h"
#include "models/vagoneta.h"
#include "widgets/gauges.h"
#include "widgets/panels.h"
#include "panels/simulador.h"
#include "panels/trainerpanel.h"
#include "tests/link/intercambio.h"
#include "widgets/knobs.h"

using namespace modelstest;

namespace {
// The input side of the image, byte by byte: EntradasDixitais[1..11], EntradasAnaloxicas[1..11],
// EntradasCodesys[0..19].
QByteArray entradas(const ImaxeES &io)
{
    const auto bytes = [](const auto &a) { return QByteArray(reinterpret_cast<const char *>(a.data()), a.size); };
    return bytes(io.EntradasDixitais) + bytes(io.EntradasAnaloxicas) + bytes(io.EntradasCodesys);
}
QString nomeDe(int p)
{
    if (p < 11)
        return QStringLiteral("EntradasDixitais[%1]").arg(p + 1);
    if (p < 22)
        return QStringLiteral("EntradasAnaloxicas[%1]").arg(p - 10);
    return QStringLiteral("EntradasCodesys[%1]").arg(p - 22);
}

// What the window used before left on the input side: a pattern, or its complement, so that
// no byte holds the same after both. The outputs read 0.
void deixaAnterior(ImaxeES &io, bool complemento)
{
    const uint8_t x = complemento ? 0xFF : 0x00;
    const auto valor = [x](int i) { return uint8_t(uint8_t(0x5A + 37 * i) ^ x); };
    for (int i = 1; i <= 11; ++i) {
        io.EntradasDixitais[i] = valor(i);
        io.EntradasAnaloxicas[i] = valor(20 + i);
    }
    for (int i = 0; i <= 19; ++i)
        io.EntradasCodesys[i] = valor(40 + i);
}

// The launcher's exchange switch as its first tick finds the image: it ticks 1 ms after it is
// switched on, before the data tick of any window, and the first tick of each run keeps the
// copy of the image that the exchange hands its worker.
class PrimeiroIntercambio : public ExchangeTimer {
public:
    explicit PrimeiroIntercambio(const ImaxeES &io) : io_(io), timer_(QStringLiteral("TiempoLecturaEscritura"), 1, nullptr)
    {
        QObject::connect(&timer_, &TTimer::timeout, [this] {
            if (!copia)
                copia = io_;
        });
    }
    void switchOn() override
    {
        if (!timer_.isActive())
            copia.reset();
        timer_.setEnabled(true);
    }
    void switchOff() override { timer_.setEnabled(false); }
    bool isOn() const override { return timer_.isActive(); }
    std::optional<ImaxeES> copia;

private:
    const ImaxeES &io_;
    TTimer timer_;
};

// Start addresses each panel family accepts: IB, IW, QB, QW.
struct Enderezos {
    int ib, iw, qb, qw;
};
Enderezos enderezosPanel(int familia)
{
    switch (familia) {
    case drvCodesys: return {6, 1, 0, 1};
    case drvOmron: return {10, 6, 0, 20};
    case drvSchneider: return {18, 10, 0, 2};
    case drvSchneiderM221: return {0, 0, 24, 3};
    case drvS7_300: return {0, 3, 0, 2};
    case drvVisualPLC: return {4, 1, 2, 6};
    default: return {0, 2, 0, 2}; // S7-1200/1500, LOGO!
    }
}

// A setup the window accepts, with inputs of its own that are not all 0: a plant with every
// signal on its own bit, its bytes and words apart and inside the Codesys registers; a panel
// with every other switch closed and both knobs turned.
void configura(FiestraConectada &f, int familia)
{
    const auto pon = [&f](const char *nome, int v) {
        if (auto *s = f.control<QSpinBox>(QLatin1String(nome)))
            s->setValue(v);
    };
    if (auto *w = qobject_cast<PlantWindow *>(&f)) {
        pon("SpinIB", 4);
        pon("SpinQB", 10);
        pon("SpinIW", 6);
        pon("SpinQW", 9);
        pon("SpinIWH", 27648);
        pon("SpinQWH", 27648);
        bitsDistintos(*w);
        return;
    }
    auto *p = qobject_cast<TrainerPanel *>(&f);
    QVERIFY(p);
    const Enderezos e = enderezosPanel(familia);
    pon("SpinIB", e.ib);
    pon("SpinIW", e.iw);
    pon("SpinQB", e.qb);
    pon("SpinQW", e.qw);
    pon("SpinIWH", 1000);
    pon("SpinQWH", 1000);
    for (int k = 1; k <= p->datos().entradas; k += 2)
        p->ImagePulClick(k);
    p->Anal1->setPosition(5);
    p->Anal2->setPosition(2.5);
}

// The places of the input side a window's inputs take, as the family lays them out: its
// digital bytes from SpinIB and its analog words from SpinIW.
QList<int> sitios(FiestraConectada &f, int familia)
{
    int bytes = 0, palabras = 0;
    if (auto *w = qobject_cast<PlantWindow *>(&f)) {
        bytes = w->definicion().bytesEntradas;
        palabras = w->definicion().palabrasEntrada;
    } else if (auto *p = qobject_cast<TrainerPanel *>(&f)) {
        familia = p->datos().familia;
        bytes = int(p->datos().grupos.size());
        palabras = 2;
    }
    const auto valor = [&f](const char *nome) {
        auto *s = f.control<QSpinBox>(QLatin1String(nome));
        return s ? s->value() : 0;
    };
    ImaxeES marcas;
    for (int k = 0; k < bytes; ++k)
        Disposicion::escribeByteEntrada(marcas, familia, valor("SpinIB"), k, 0xFF);
    for (int k = 0; k < palabras; ++k)
        Disposicion::escribePalabraEntrada(marcas, familia, valor("SpinIW"), k, 0xFFFF);
    const QByteArray b = entradas(marcas);
    QList<int> r;
    for (int p = 0; p < b.size(); ++p)
        if (b[p])
            r << p;
    return r;
}

// One window of the factory table, opened as the launcher opens it over an image another
// window left, and set up; the exchange and the window's timers on the test clock.
struct Banco {
    TestClock clock;
    ImaxeES io;
    PrimeiroIntercambio exchange{io};
    QWidget owner;
    std::unique_ptr<QDialog> d;
    FiestraConectada *f = nullptr;
    int familia;

    Banco(const FabricaFiestra &crea, const QString &instancia, int familia_, bool complemento) : familia(familia_)
    {
        deixaAnterior(io, complemento);
        io.PLCConectado = true;
        io.DriverPLC = uint8_t(familia);
        io.IPPLC = QStringLiteral("192.168.0.10");
        io.TiempoLecturaEscritura = &exchange;
        d.reset(crea(&owner, io));
        d->setObjectName(instancia);
        f = qobject_cast<FiestraConectada *>(d.get());
    }
    ~Banco()
    {
        if (f)
            f->MnuSalirClick();
        d.reset();
    }
    void abre(bool inicio = false)
    {
        QVERIFY(f);
        if (auto *w = qobject_cast<PlantWindow *>(f); w && inicio)
            w->estado().reinicia(); // the signals as the program starts
        d->show(); // FormShow
        // The dosing tray opens at a place of chance, which its sensors now tell from the first
        // frame on: here it opens at the same place every time.
        if (auto *w = qobject_cast<Tfrm_dosifica *>(f))
            w->Img_Gaveta->move(Tfrm_dosifica::inicioGaveta, Tfrm_dosifica::topeGaveta);
        configura(*f, familia);
    }
    // "&Conectar", and the input side as the exchange's first tick takes it.
    QByteArray conecta()
    {
        QByteArray r;
        [&] {
            f->MnuConectarClick();
            QVERIFY2(caixas().isEmpty(), qPrintable(caixas().join(QLatin1Char('\n'))));
            QVERIFY(f->conectado());
            clock.advance(1);
            QVERIFY(exchange.copia);
            r = entradas(*exchange.copia);
        }();
        return r;
    }
    // The window's first data tick, and the input side it leaves.
    QByteArray tick()
    {
        clock.advance(f->TimerDatos->interval());
        return entradas(io);
    }
    // The PLC's two output bytes from the window's SpinQB on, low byte first (a window without
    // digital outputs reads none).
    void saidas(uint16_t v)
    {
        auto *spin = f->control<QSpinBox>(QStringLiteral("SpinQB"));
        if (!spin)
            return;
        const int qb = spin->value();
        for (int k = 0; k < 2; ++k) {
            const auto b = uint8_t(v >> (8 * k));
            if (familia == drvCodesys)
                io.SaidasCodesys[(qb + k) ^ 1] = b;
            else
                io.SaidasDixitais[1 + k] = b;
        }
    }
};

// A plant as the window opens on it. `previa` runs on an earlier run of the window, connected
// after its first data step, and the plant then runs on for 4 s as the PLC's outputs stand, so
// that the data tick sets its sensors for that state; the run ends by leaving the window, or
// with `mesmaFiestra` by a disconnect of the same window. `abertura` runs on the window that is
// connected and compared, once it is set up. With neither, the window opens as the program
// starts.
struct EstadoPlanta {
    std::function<void(Banco &)> previa;
    std::function<void(Banco &)> abertura;
    bool mesmaFiestra = false;
};

// A window on a standing link, set up as it stands, connected: what the PLC holds at `le` after
// each of its first six exchanges and once it has run for half a second; then it is left.
QList<QByteArray> corre(FiestraConectada &w, TestClock &clock, const std::function<QByteArray()> &le)
{
    w.MnuConectarClick();
    QList<QByteArray> vistos;
    if (!caixas().isEmpty() || !w.conectado())
        return vistos;
    for (int t = 0; t < 6; ++t) {
        clock.advance(50);
        vistos << le();
    }
    clock.advance(200);
    vistos << le();
    w.MnuSalirClick();
    return vistos;
}

FabricaFiestra fabrica(const QString &instancia)
{
    for (const FiestraMaqueta &m : fiestrasMaquetas())
        if (m.instancia == instancia)
            return m.crea;
    for (const FiestraPanel &p : fiestrasPaneis())
        if (p.instancia == instancia)
            return p.crea;
    return {};
}

// A window of the factory table over a standing link's image, opened as the launcher opens
// it and set up as `configura` sets it for the family; then its spins as given.
std::unique_ptr<QDialog> abreFiestra(const QString &instancia, ImaxeES &io, int familia,
                                     const QList<std::pair<const char *, int>> &spins = {})
{
    const FabricaFiestra crea = fabrica(instancia);
    if (!crea)
        return nullptr;
    std::unique_ptr<QDialog> d(crea(nullptr, io));
    d->setObjectName(instancia);
    d->show(); // FormShow
    auto *f = qobject_cast<FiestraConectada *>(d.get());
    if (!f)
        return nullptr;
    configura(*f, familia);
    for (const auto &[nome, valor] : spins)
        if (auto *s = f->control<QSpinBox>(QLatin1String(nome)))
            s->setValue(valor);
    return d;
}
} // namespace

Q_DECLARE_METATYPE(EstadoPlanta)

class tst_primeirointercambio : public QObject {
    Q_OBJECT
    std::unique_ptr<Contorno> contorno;

private Q_SLOTS:
    void init()
    {
        contorno = std::make_unique<Contorno>();
        // The pneumatic cylinders start at the same place at every opening, not at random.
        Tfrm_neumatica::ponAzar([] { return 5; });
    }
    void cleanup()
    {
        Tfrm_neumatica::ponAzar({});
        contorno.reset();
    }

    // Every plant over the three layouts of the input side (Codesys registers, the M221's
    // analog words after its digital bytes, the plain arrays of S7 and the others), every
    // panel over its own family.
    void firstExchangeCarriesTheWindowsInputs_data()
    {
        QTest::addColumn<QString>("instancia");
        QTest::addColumn<int>("familia");
        int plantas = 0, paneis = 0;
        for (const FiestraMaqueta &m : fiestrasMaquetas()) {
            if (!m.crea)
                continue;
            ++plantas;
            for (const auto &[familia, nome] : {std::pair{drvCodesys, "Codesys"}, std::pair{drvSchneiderM221, "M221"},
                                                 std::pair{drvS7_1200, "S7-1200"}})
                QTest::newRow(qPrintable(m.instancia + QLatin1Char(' ') + QLatin1String(nome))) << m.instancia << int(familia);
        }
        const std::vector<FiestraPanel> p = fiestrasPaneis();
        for (int familia = 0; familia < int(p.size()); ++familia)
            if (p[size_t(familia)].crea) {
                ++paneis;
                QTest::newRow(qPrintable(p[size_t(familia)].instancia)) << p[size_t(familia)].instancia << familia;
            }
        QCOMPARE(plantas, 11);
        QCOMPARE(paneis, 8);
    }
    void firstExchangeCarriesTheWindowsInputs()
    {
        QFETCH(QString, instancia);
        QFETCH(int, familia);
        const FabricaFiestra crea = fabrica(instancia);
        QVERIFY(crea);
        // The same window from the same state, after two windows that left opposite bytes; the
        // second runs its first data tick, is disconnected, finds another window's bytes again
        // and is connected once more.
        QByteArray a, b, tick, outraVez;
        QList<int> seus;
        {
            Banco x(crea, instancia, familia, false);
            x.abre();
            QVERIFY(!QTest::currentTestFailed());
            a = x.conecta();
            QVERIFY(!QTest::currentTestFailed());
            seus = sitios(*x.f, familia);
        }
        {
            Banco x(crea, instancia, familia, true);
            x.abre();
            QVERIFY(!QTest::currentTestFailed());
            b = x.conecta();
            QVERIFY(!QTest::currentTestFailed());
            tick = x.tick();
            x.f->MnuDesconectarClick();
            deixaAnterior(x.io, false);
            outraVez = x.conecta();
            QVERIFY(!QTest::currentTestFailed());
        }
        QVERIFY(!seus.isEmpty());
        QStringList anteriores, alleos;
        for (int p : std::as_const(seus)) {
            const auto hex = [p](const QByteArray &v) { return QString::number(uint8_t(v[p]), 16); };
            if (a[p] != b[p])
                anteriores << QStringLiteral("%1 %2/%3").arg(nomeDe(p), hex(a), hex(b));
            // Connected again: what its last data tick wrote there.
            if (outraVez[p] != tick[p])
                alleos << QStringLiteral("%1 %2, was %3").arg(nomeDe(p), hex(outraVez), hex(tick));
        }
        // Where the window puts nothing, the previous window's bytes do not stay either: the
        // families that send fixed blocks would carry them to the PLC.
        for (int p = 0; p < a.size(); ++p)
            if (!seus.contains(p) && (a[p] || b[p]))
                anteriores << QStringLiteral("%1 %2/%3 outside the window's own")
                                  .arg(nomeDe(p), QString::number(uint8_t(a[p]), 16), QString::number(uint8_t(b[p]), 16));
        QVERIFY2(anteriores.isEmpty(), qPrintable(QStringLiteral("the previous window's: ") + anteriores.join(QStringLiteral(", "))));
        QVERIFY2(alleos.isEmpty(), qPrintable(QStringLiteral("connected again: ") + alleos.join(QStringLiteral(", "))));
    }

    // What the connect writes for the plant is what its first data step writes from the same
    // state: the sensors are worked out from the plant as the window opens on it (positions,
    // levels, barriers, contact kinds), never left from an earlier opening or at 0. Every plant,
    // as the program starts and reopened after a state that set other sensors; the PLC's
    // outputs are 0, so the first data step moves nothing.
    void firstFrameIsTheFirstDataStep_data()
    {
        QTest::addColumn<QString>("instancia");
        QTest::addColumn<int>("familia");
        QTest::addColumn<EstadoPlanta>("estado");
        // Outputs that move each plant of the generic rows somewhere: every other bit on.
        const EstadoPlanta movida{[](Banco &x) { x.saidas(0x5555); }, {}};
        const auto como = [](auto *tipo, auto &&fai) {
            return [fai](Banco &x) {
                auto *w = qobject_cast<std::remove_pointer_t<decltype(tipo)> *>(x.f);
                QVERIFY(w);
                fai(*w);
            };
        };
        const std::vector<std::pair<QString, std::vector<std::pair<const char *, EstadoPlanta>>>> casos = {
            {QStringLiteral("frm_aparcamiento"),
             {{"first opening, barriers closed", {}},
              // Both barriers open: PEA and PSA on, PEC and PSC off.
              {"reopened after both barriers open", {[](Banco &x) { x.saidas(0x14); }, {}}}}},
            {QStringLiteral("frm_cintas"),
             {{"first opening", {}},
              {"reopened after box 1 on FC02", {como((Tfrm_cintas *)nullptr, [](Tfrm_cintas &) {
                   PlantaCintas &pl = Tfrm_cintas::planta();
                   std::lock_guard<std::mutex> l(pl.mutex);
                   pl.pos.CaixaX[1] = 200;
               }), {}}}}},
            {QStringLiteral("frm_depositosimple"),
             {{"first opening, both switches NC", {{}, como((Tfrm_depositosimple *)nullptr, [](Tfrm_depositosimple &w) {
                   w.RG_Alto->setItemIndex(1);
                   w.RG_Baixo->setItemIndex(1);
               })}},
              // Full, and kept full by the pump at the largest flow: both switches (NO) on.
              {"reopened after a full tank", {[](Banco &x) {
                   auto *w = qobject_cast<Tfrm_depositosimple *>(x.f);
                   QVERIFY(w);
                   Tfrm_depositosimple::NivelAuga = 100;
                   w->Cmb_Caudal->setCurrentIndex(w->Cmb_Caudal->count() - 1);
                   x.saidas(0x01); // the pump
               }, {}}}}},
            {QStringLiteral("frm_dosifica"),
             {{"first opening, tray under hopper 1", {{}, como((Tfrm_dosifica *)nullptr, [](Tfrm_dosifica &w) {
                   w.Img_Gaveta->move(210, Tfrm_dosifica::topeGaveta);
               })}},
              {"reopened after the tray under hopper 2",
               {como((Tfrm_dosifica *)nullptr, [](Tfrm_dosifica &w) { w.Img_Gaveta->move(370, Tfrm_dosifica::topeGaveta); }),
                como((Tfrm_dosifica *)nullptr, [](Tfrm_dosifica &w) { w.Img_Gaveta->move(100, Tfrm_dosifica::topeGaveta); })}}}},
            {QStringLiteral("frm_mezclado"),
             {{"first opening, tank 3 empty", {}},
              {"reconnected with tank 3 at 25",
               {[](Banco &) {}, como((Tfrm_mezclado *)nullptr, [](Tfrm_mezclado &w) { w.AlturaDeposito3->setPosition(25); }),
                true}}}},
            {QStringLiteral("frm_vagoneta"),
             {{"first opening", {}},
              {"reopened after standing at P3", {como((Tfrm_vagoneta *)nullptr, [](Tfrm_vagoneta &w) {
                   w.Rueda1->move(380, w.Rueda1->y());
               }), {}}}}},
        };
        int plantas = 0;
        for (const FiestraMaqueta &m : fiestrasMaquetas()) {
            if (!m.crea)
                continue;
            ++plantas;
            std::vector<std::pair<const char *, EstadoPlanta>> seus = {{"first opening", {}}, {"reopened after running", movida}};
            for (const auto &[instancia, c] : casos)
                if (instancia == m.instancia)
                    seus = c;
            for (const auto &[caso, estado] : seus)
                for (const auto &[familia, nome] : {std::pair{drvCodesys, "Codesys"}, std::pair{drvS7_1200, "S7-1200"}})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(m.instancia, QLatin1String(caso), QLatin1String(nome))))
                        << m.instancia << int(familia) << estado;
        }
        QCOMPARE(plantas, 11);
    }
    void firstFrameIsTheFirstDataStep()
    {
        QFETCH(QString, instancia);
        QFETCH(int, familia);
        QFETCH(EstadoPlanta, estado);
        const FabricaFiestra crea = fabrica(instancia);
        QVERIFY(crea);
        const auto corre = [&](Banco &x) {
            x.abre(true);
            QVERIFY(!QTest::currentTestFailed());
            x.conecta();
            QVERIFY(!QTest::currentTestFailed());
            x.tick();
            estado.previa(x);
            QVERIFY(!QTest::currentTestFailed());
            x.clock.advance(4000);
        };
        if (estado.previa && !estado.mesmaFiestra) {
            Banco x(crea, instancia, familia, false);
            corre(x);
            QVERIFY(!QTest::currentTestFailed());
        }
        Banco x(crea, instancia, familia, true);
        if (estado.mesmaFiestra) {
            corre(x);
            QVERIFY(!QTest::currentTestFailed());
            x.f->MnuDesconectarClick();
            x.saidas(0);
        } else {
            x.abre(!estado.previa);
            QVERIFY(!QTest::currentTestFailed());
        }
        if (estado.abertura)
            estado.abertura(x);
        QVERIFY(!QTest::currentTestFailed());
        const QByteArray primeiro = x.conecta();
        QVERIFY(!QTest::currentTestFailed());
        const QByteArray paso = x.tick();
        QStringList distintos;
        for (int p : sitios(*x.f, familia))
            if (primeiro[p] != paso[p])
                distintos << QStringLiteral("%1 %2, the first data step %3")
                                 .arg(nomeDe(p), QString::number(uint8_t(primeiro[p]), 16), QString::number(uint8_t(paso[p]), 16));
        QVERIFY2(distintos.isEmpty(), qPrintable(QStringLiteral("the connect wrote ") + distintos.join(QStringLiteral("; "))));
    }

    // On the wire, through a real peer, for two plants whose data tick (100 ms) comes after the
    // first exchanges: from the first exchange on, the PLC holds what the data steps write.
    // The conveyors through the libmodbus server as Codesys ControlWin, reopened after box 1
    // stood on FC02 (no box there now); the mixing station through node-snap7's server as an
    // S7-1200 as the program starts, with tank 3 empty (FC1 on).
    void firstFrameOnTheWire_data()
    {
        QTest::addColumn<int>("familia");
        QTest::newRow("conveyors reopened after box 1 on FC02, Codesys") << int(drvCodesys);
        QTest::newRow("mixing station first opening, S7-1200") << int(drvS7_1200);
    }
    void firstFrameOnTheWire()
    {
        QFETCH(int, familia);
        TestClock clock;
        QList<QByteArray> vistos;
        if (familia == drvCodesys) {
            Tfrm_cintas::estadoModulo().reinicia();
            PLCModbus plc;
            QVERIFY(plc.conecta(drvCodesys));
            {
                Tfrm_cintas w(nullptr, plc.io);
                QVERIFY(abreEConecta(w, 0, 4));
                {
                    PlantaCintas &pl = Tfrm_cintas::planta();
                    std::lock_guard<std::mutex> l(pl.mutex);
                    pl.pos.CaixaX[1] = 200;
                }
                clock.advance(200);
                QCOMPARE(w.estado().SinalS[5], 1); // FC02
                w.MnuSalirClick();
            }
            Tfrm_cintas w(nullptr, plc.io);
            w.FormShow(); // its settings as the first run stored them
            vistos = corre(w, clock, [&] { return plc.peer.le("hr", 0, 1); });
        } else {
            Tfrm_mezclado::reiniciaModulo();
            PLCS7 plc;
            QString why;
            QVERIFY2(plc.conecta(drvS7_1200, &why), qPrintable(why));
            Tfrm_mezclado w(nullptr, plc.io);
            w.FormShow();
            bitsDistintos(w);
            w.SpinIB->setValue(14);
            w.SpinQB->setValue(2);
            w.SpinIW->setValue(32);
            w.SpinQW->setValue(48);
            vistos = corre(w, clock, [&] { return plc.peer.get(QStringLiteral("PE"), 14, 1); });
        }
        QCOMPARE(vistos.size(), 7);
        QCOMPARE(vistos, QList<QByteArray>(7, vistos.last()));
    }

    // Through node-snap7's server as an S7-1200: the mixing station on IB 14, then the S7
    // panel with I0.0 .. I0.5 closed, then the station again. From the first exchange of its
    // second run on, IB 14 holds the station's own byte: the panel's 0x3F never shows there,
    // though the station's data tick comes only every 100 ms, after two exchanges.
    void s7PanelThenMixingStation()
    {
        Tfrm_mezclado::reiniciaModulo();
        Tfrm_simulador::estadoFamilia() = EstadoPanel();
        PLCS7 plc;
        QString why;
        QVERIFY2(plc.conecta(drvS7_1200, &why), qPrintable(why));
        TestClock clock;
        constexpr int IB = 14;
        const auto ib = [&] { return plc.peer.get(QStringLiteral("PE"), IB, 1); };

        QByteArray propio;
        {
            Tfrm_mezclado w(nullptr, plc.io);
            w.FormShow();
            bitsDistintos(w);
            w.SpinIB->setValue(IB);
            w.SpinQB->setValue(2);
            w.SpinIW->setValue(32);
            w.SpinQW->setValue(48);
            propio = corre(w, clock, ib).value(6);
        }
        QCOMPARE(propio.size(), 1);
        QVERIFY(propio != QByteArray(1, '\x3f'));
        {
            Tfrm_simulador p(nullptr, plc.io);
            p.FormShow();
            p.spinNomeado(QStringLiteral("SpinIB"))->setValue(0);
            p.spinNomeado(QStringLiteral("SpinIW"))->setValue(2);
            p.spinNomeado(QStringLiteral("SpinQB"))->setValue(0);
            p.spinNomeado(QStringLiteral("SpinQW"))->setValue(2);
            for (int k = 1; k <= 6; ++k)
                p.ImagePulClick(k);
            QCOMPARE(corre(p, clock, [&] { return plc.peer.get(QStringLiteral("PE"), 0, 1); }).value(6),
                     QByteArray(1, '\x3f'));
        }
        Tfrm_mezclado w(nullptr, plc.io);
        w.FormShow(); // its settings as its first run stored them
        QCOMPARE(corre(w, clock, ib), QList<QByteArray>(7, propio));
    }

    // Through the libmodbus server as a Codesys ControlWin PLC, whose ten input registers go
    // out whole at every exchange: the conveyors on PLC bytes 0 and 1, then the pneumatic
    // cylinders on the same bytes, then the conveyors again. From the first exchange of their
    // second run on, the registers hold the conveyors' own bytes, never the cylinders'.
    void pneumaticsThenConveyorsOnCodesys()
    {
        Tfrm_cintas::estadoModulo().reinicia();
        Tfrm_neumatica::estadoModulo().reinicia();
        Tfrm_neumatica::ponAzar([] { return 0; }); // every cylinder home, on its limit switch
        PLCModbus plc;
        QVERIFY(plc.conecta(drvCodesys));
        TestClock clock;
        // PLC bytes 0 and 1: the low and the high byte of register 0.
        const auto bytes = [&] { return plc.peer.le("hr", 0, 1); };

        QByteArray propios, cilindros;
        {
            Tfrm_cintas w(nullptr, plc.io);
            w.FormShow();
            bitsDistintos(w);
            w.SpinIB->setValue(0);
            w.SpinQB->setValue(4);
            propios = corre(w, clock, bytes).value(6);
        }
        {
            Tfrm_neumatica w(nullptr, plc.io);
            w.FormShow();
            w.SpinIB->setValue(0);
            w.SpinQB->setValue(4);
            bitsDistintos(w);
            cilindros = corre(w, clock, bytes).value(6);
        }
        QCOMPARE(propios.size(), 2);
        QCOMPARE(cilindros.size(), 2);
        QVERIFY(cilindros != propios);
        Tfrm_cintas w(nullptr, plc.io);
        w.FormShow(); // its settings as its first run stored them
        QCOMPARE(corre(w, clock, bytes), QList<QByteArray>(7, propios));
    }

    // Each family's panel, its switches closed every other one and its knobs turned, runs
    // against the family's peer; then the cart connects on other bytes. The first whole
    // exchange of the cart leaves in the PLC's input areas (cleared before it) what the cart
    // alone leaves there at the program's start, nothing of the panel: the Schneider frame
    // and the Codesys registers go out whole at every write. Also with an exchange of the
    // panel under way when the cart connects, and taken in after the connect.
    void nextWindowsFirstExchangeCarriesNothingOfTheLast_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<int>("ib"); // the cart's input and output bytes
        QTest::addColumn<int>("qb");
        QTest::addColumn<bool>("enCurso");
        struct Fila {
            int familia;
            const char *nome;
            int ib, qb;
        };
        const Fila filas[] = {{drvCodesys, "Codesys", 12, 0},     {drvOmron, "Omron", 20, 0},
                              {drvSchneider, "Schneider", 24, 0}, {drvSchneiderM221, "M221", 32, 64},
                              {drvS7_1200, "S7-1200", 8, 8},      {drvS7_300, "S7-300", 8, 8},
                              {drvLogo, "LOGO!", 8, 8},           {drvVisualPLC, "VisualPLC", 8, 8}};
        for (const Fila &f : filas)
            for (bool enCurso : {false, true})
                if (!enCurso || f.familia != drvVisualPLC) // shared memory: never an exchange under way
                    QTest::newRow(qPrintable(QLatin1String(f.nome) + QLatin1String(enCurso ? ", an exchange under way" : "")))
                        << f.familia << f.ib << f.qb << enCurso;
    }
    void nextWindowsFirstExchangeCarriesNothingOfTheLast()
    {
        QFETCH(int, familia);
        QFETCH(int, ib);
        QFETCH(int, qb);
        QFETCH(bool, enCurso);
        intercambio::Banco b(familia);
        QString why;
        QVERIFY2(b.planta->arranca(&why), qPrintable(why));
        b.arrancaLink(); // over the image as the program starts with it
        QVERIFY(b.planta->conecta(*b.link, b.io));
        ExchangeOnClock interruptor; // the exchange is ticked here, by hand
        b.io.PLCConectado = true;
        b.io.TiempoLecturaEscritura = &interruptor;
        TestClock clock;
        Tfrm_vagoneta::estadoModulo().reinicia();

        // The cart connected, and the input areas after its first whole exchange.
        const auto carro = [&](const std::function<void()> &conectado) {
            QByteArray r;
            const std::unique_ptr<QDialog> d =
                abreFiestra(QStringLiteral("frm_vagoneta"), b.io, familia, {{"SpinIB", ib}, {"SpinQB", qb}});
            auto *w = qobject_cast<FiestraConectada *>(d.get());
            if (!w)
                return r;
            w->MnuConectarClick();
            if (caixas().isEmpty() && w->conectado()) {
                if (conectado)
                    conectado();
                if (b.planta->limpaZonaEntradas()) {
                    b.tick(b.planta->ticks());
                    r = b.planta->zonaEntradas();
                }
            }
            w->MnuSalirClick();
            return r;
        };
        const QByteArray so = carro({});
        QVERIFY2(!so.isEmpty(), qPrintable(caixas().join(QLatin1Char('\n'))));

        QVERIFY(b.planta->limpaZonaEntradas());
        {
            const std::unique_ptr<QDialog> d = abreFiestra(fiestrasPaneis()[size_t(familia)].instancia, b.io, familia);
            auto *p = qobject_cast<TrainerPanel *>(d.get());
            QVERIFY(p);
            p->MnuConectarClick();
            QVERIFY2(caixas().isEmpty() && p->conectado(), qPrintable(caixas().join(QLatin1Char('\n'))));
            for (int k = 0; k < 3; ++k) {
                p->TimerDatosTimer();
                b.tick(b.planta->ticks());
            }
            QVERIFY2(b.planta->zonaEntradas() != so, "the panel's inputs did not reach the PLC");
            if (enCurso)
                b.link->TiempoLecturaEscrituraTimer();
            p->MnuSalirClick();
        }
        bool tomado = false;
        const auto tomaOdoPanel = [&] {
            tomado = b.link->emCurso();
            b.link->agardaIntercambio(); // the panel's exchange, taken in after the connect
        };
        const QByteArray despois = carro(enCurso ? std::function<void()>(tomaOdoPanel) : std::function<void()>());
        QVERIFY2(tomado == enCurso, "no exchange was under way at the connect");
        QCOMPARE(despois.toHex(' '), so.toHex(' '));
    }

    // The Schneider M221 through the libmodbus server, with holding registers 1111 2222 3333
    // at the analog address the window finds: a window with analog inputs writes its words
    // there, a window without them leaves the registers as they were, also where the panel
    // before it left its analog address.
    void m221AnalogRegistersOnlyFromAWindowWithAnalogInputs_data()
    {
        QTest::addColumn<QString>("antes"); // the window connected before it, or none
        QTest::addColumn<QString>("instancia");
        QTest::addColumn<int>("iw");
        QTest::addColumn<bool>("escribe");
        const QString panel = QStringLiteral("frm_simuladorm221");
        QTest::newRow("the cart on a fresh program") << QString() << QStringLiteral("frm_vagoneta") << 0 << false;
        QTest::newRow("the cart after the panel at IW 100") << panel << QStringLiteral("frm_vagoneta") << 100 << false;
        QTest::newRow("the conveyors after the panel at IW 100") << panel << QStringLiteral("frm_cintas") << 100 << false;
        QTest::newRow("the panel at IW 100") << QString() << panel << 100 << true;
        QTest::newRow("the mixing station after the panel at IW 100") << panel << QStringLiteral("frm_mezclado") << 100 << true;
    }
    void m221AnalogRegistersOnlyFromAWindowWithAnalogInputs()
    {
        QFETCH(QString, antes);
        QFETCH(QString, instancia);
        QFETCH(int, iw);
        QFETCH(bool, escribe);
        Tfrm_vagoneta::estadoModulo().reinicia();
        Tfrm_cintas::estadoModulo().reinicia();
        Tfrm_mezclado::reiniciaModulo();
        PLCModbus plc;
        QVERIFY(plc.conecta(drvSchneiderM221));
        TestClock clock;
        const QList<std::pair<const char *, int>> enderezos{{"SpinIB", 0}, {"SpinQB", 48}, {"SpinIW", iw}, {"SpinQW", iw + 3}};
        const auto hr = [&] { return plc.peer.le("hr", iw, 3); };
        if (!antes.isEmpty()) {
            const std::unique_ptr<QDialog> d = abreFiestra(antes, plc.io, drvSchneiderM221, enderezos);
            auto *f = qobject_cast<FiestraConectada *>(d.get());
            QVERIFY(f);
            QCOMPARE(corre(*f, clock, hr).size(), 7);
        }
        const QByteArray posto = QByteArray::fromHex("045708ae0d05"); // 1111 2222 3333
        QVERIFY(plc.peer.pon("hr", iw, posto));

        const std::unique_ptr<QDialog> d = abreFiestra(instancia, plc.io, drvSchneiderM221, enderezos);
        auto *f = qobject_cast<FiestraConectada *>(d.get());
        QVERIFY(f);
        const QList<QByteArray> vistos = corre(*f, clock, hr);
        QVERIFY2(vistos.size() == 7, qPrintable(caixas().join(QLatin1Char('\n'))));
        if (!escribe) {
            QCOMPARE(vistos, QList<QByteArray>(7, posto));
            return;
        }
        // The three registers as the window's image sends them, its analog words first.
        QByteArray palabras;
        for (int i = 4; i <= 9; ++i)
            palabras += char(plc.io.EntradasDixitais[i]);
        QCOMPARE(vistos.last().toHex(' '), palabras.toHex(' '));
        QVERIFY(vistos.last() != posto);
    }
};

QBOX_TEST(tst_primeirointercambio)
#include "tst_primeirointercambio.moc"
