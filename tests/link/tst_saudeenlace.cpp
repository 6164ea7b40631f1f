// The health of a link on a driven clock: each row is what the exchange saw happen, in time,
// and the box events that must follow (open with a text, change it, close), with their times.
// The link's judgement runs every 50 ms, as the exchange timer asks it.
#include "qboxtest.h"

#include <vector>

#include "saudeenlace.h"

namespace {
using Fallo = SaudeEnlace::Fallo;
using Accion = SaudeEnlace::Accion;

// What the exchange saw: a whole good exchange; a request answered (the exchange goes on); an
// exchange that ended not good; a refusal (the exchange ends); a request left without an
// answer (the exchange ends); the connection closed; an Omron send error, and a datagram
// that went out; the user closing the box; a new link (of a family that needs a new connect
// after a closed connection, or of one that does not).
enum Ev { Boa, Contesta, Mala, Rexeita, Sen, Pecha, ErroEnvio, Envio, Usuario, NovaS7, NovaVpu };

// `ev` at `desde`, and every `cada` ms until `ata`.
struct Paso {
    int desde;
    Ev ev;
    int ata = -1;
    int cada = 0;
    int codigo = 0;
};

struct Caso {
    const char *nome;
    std::vector<Paso> pasos;
    int fin;
    QStringList esperado; // "ms open|change|close fault"
};

const char *nomeFallo(Fallo f)
{
    switch (f) {
    case Fallo::Silencio: return "silent";
    case Fallo::Lento: return "slow";
    case Fallo::Rexeitamento: return "refused";
    case Fallo::Pechada: return "closed";
    case Fallo::ErroEnvio: return "send-error";
    case Fallo::Ningun: break;
    }
    return "";
}

// Good exchanges every 50 ms up to `ata`, from `desde`.
Paso boas(int desde, int ata) { return {desde, Boa, ata, 50}; }

const std::vector<Caso> &casos()
{
    static const std::vector<Caso> c = {
        {"silent, then back", {{0, NovaS7}, boas(0, 1000), boas(8000, 8200)}, 9000, {"4000 open silent", "8050 close"}},
        {"flapping five times",
         {{0, NovaS7}, boas(0, 1000), boas(5000, 6000), boas(10000, 11000), boas(15000, 16000), boas(20000, 21000), boas(25000, 26000)},
         27000,
         {"4000 open silent", "5050 close", "9000 open silent", "10050 close", "14000 open silent", "15050 close",
          "19000 open silent", "20050 close", "24000 open silent", "25050 close"}},
        // A slow S7 PLC: every request answered, each that much later; four requests a tick.
        {"slow, 1.5 s a request", {{0, NovaS7}, {0, Boa}, {1550, Contesta, 16000, 1500}, {6000, Boa, 16000, 6000}}, 16000,
         {"3000 open slow"}},
        {"slow, 1.2 s a request", {{0, NovaS7}, {0, Boa}, {1250, Contesta, 16000, 1200}, {4850, Boa, 16000, 4800}}, 16000,
         {"3000 open slow"}},
        {"slow, 2.5 s a request", {{0, NovaS7}, {0, Boa}, {2550, Contesta, 16000, 2500}, {10050, Boa, 16000, 10000}}, 16000,
         {"3000 open slow"}},
        // A stall of 8 s on a standing connection: the request's wait (5 s) runs out.
        {"stall of 8 s", {{0, NovaS7}, boas(0, 1000), {6050, Sen}, boas(9000, 9200)}, 10000, {"4000 open silent", "9050 close"}},
        // Power-cycled: first a stall, then the PLC resets the connection.
        {"stall, then the connection closes",
         {{0, NovaS7}, boas(0, 1000), {6050, Sen}, {7000, Pecha}, {7000, Sen}, {12000, NovaS7}, boas(12000, 13000)},
         14000,
         {"4000 open silent", "7000 change closed", "12000 close"}},
        {"killed and started again",
         {{0, NovaS7}, boas(0, 1000), {1020, Pecha}, {1020, Sen}, {9000, NovaS7}, boas(9000, 9500)},
         10000,
         {"4000 open closed", "9000 close"}},
        {"a closed connection's box stays when the user closes nothing",
         {{0, NovaS7}, boas(0, 1000), {1020, Pecha}, {1020, Sen}},
         12000,
         {"4000 open closed"}},
        {"refusals, then silence", {{0, NovaS7}, {0, Rexeita, 5000, 50, 2}}, 10000, {"3000 open refused", "8000 change silent"}},
        {"refusals, the box closed by hand, then silence",
         {{0, NovaS7}, {0, Rexeita, 5000, 50, 2}, {4000, Usuario}},
         10000,
         {"3000 open refused", "8000 open silent"}},
        {"silence, then refusals", {{0, NovaS7}, boas(0, 1000), {6000, Rexeita, 9000, 50, 5}}, 9000,
         {"4000 open silent", "6000 change refused"}},
        {"another refusal code", {{0, NovaS7}, {0, Rexeita, 2000, 50, 2}, {2050, Rexeita, 6000, 50, 3}}, 6000,
         {"3000 open refused"}},
        {"box closed by hand while the fault goes on, then good, then a new fault",
         {{0, NovaS7}, boas(0, 1000), {5000, Usuario}, boas(10000, 11000)},
         15000,
         {"4000 open silent", "14000 open silent"}},
        // Died in the middle of an exchange: its first requests answered, the rest never.
        {"answered part of an exchange, then nothing", {{0, NovaS7}, boas(0, 1000), {1010, Contesta}, {1020, Contesta}, {6030, Sen}},
         12000,
         {"4000 open silent"}},
        {"slow, then dead", {{0, NovaS7}, {0, Boa}, {1550, Contesta, 6050, 1500}, {11050, Sen}}, 13000,
         {"3000 open slow", "11550 change silent"}},
        {"silent 4 s, then slow", {{0, NovaS7}, boas(0, 1000), {6000, Sen}, {7200, Contesta, 20000, 1200}}, 20000,
         {"4000 open silent", "8500 change slow"}},
        // Omron: the cycle of four requests is the exchange (200 ms).
        {"Omron send error and its end",
         {{0, NovaVpu}, {0, Boa, 800, 200}, {1000, ErroEnvio, 3000, 50}, {3050, Envio}, {3250, Boa, 5000, 200}},
         6000,
         {"1000 open send-error", "3450 close"}},
        {"Omron send error, the box closed by hand, and its end",
         {{0, NovaVpu}, {0, Boa, 800, 200}, {1000, ErroEnvio, 3000, 50}, {2000, Usuario}, {3050, Envio}, {3250, Boa, 9000, 200}},
         9000,
         {"1000 open send-error"}},
        {"Omron reads forged: answered writes, a spoilt cycle",
         {{0, NovaVpu}, {0, Boa, 800, 200}, {1050, Contesta, 8000, 100}, {1200, Sen, 8000, 200}, {1200, Mala, 8000, 200}},
         8000,
         {"3800 open silent"}},
        {"Omron PLC back with late replies: not slow", {{0, NovaVpu}, {0, Boa, 800, 200}, {4000, Contesta, 4150, 50}, {4200, Boa, 6000, 200}}, 6000,
         {"3800 open silent", "4400 close"}},
        // VisualPLC: a tick is an exchange; one without the memory is a request unanswered.
        {"VisualPLC memory absent from the connect", {{0, NovaVpu}, {0, Sen, 5000, 50}, {5050, Boa, 6000, 50}}, 6000,
         {"3000 open silent", "5100 close"}},
        {"VisualPLC shrink loop, box closed by hand",
         {{0, NovaVpu}, boas(0, 1000), {1050, Sen, 4500, 50}, {4200, Usuario}, {4550, Boa, 9000, 100}, {4600, Sen, 9000, 100},
          {9100, Boa, 9500, 50}},
         13000,
         {"4000 open silent", "12500 open silent"}},
        // The first replies of the first episode began a change to slow that never showed;
        // the second episode's box waits its own while before it changes.
        {"a change begun in one episode is not carried into the next",
         {{0, NovaS7}, boas(0, 1000), {4100, Contesta}, {4200, Boa}, {4250, Boa}, {8000, Contesta, 9000, 400}},
         9500,
         {"4000 open silent", "4250 close", "7250 open silent", "8500 change slow"}},
        {"a new link closes the box of the one before", {{0, NovaS7}, boas(0, 1000), {6000, NovaVpu}}, 10000,
         {"4000 open silent", "6000 close", "9000 open silent"}},
    };
    return c;
}

} // namespace

class tst_saudeenlace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void boxFollowsTheLink_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < int(casos().size()); ++i)
            QTest::newRow(casos()[size_t(i)].nome) << i;
    }
    void boxFollowsTheLink()
    {
        QFETCH(int, caso);
        const Caso &c = casos()[size_t(caso)];
        SaudeEnlace s(3000);
        const auto t0 = SaudeEnlace::Tempo() + std::chrono::hours(1);
        QStringList visto;
        for (int ms = 0; ms <= c.fin; ms += 10) {
            const auto t = t0 + std::chrono::milliseconds(ms);
            for (const Paso &p : c.pasos) {
                const int ata = p.ata < 0 ? p.desde : p.ata;
                if (ms < p.desde || ms > ata || (p.cada ? (ms - p.desde) % p.cada : ms - p.desde) != 0)
                    continue;
                switch (p.ev) {
                case Boa:
                    s.contestado(t);
                    s.intercambio(t, true);
                    break;
                case Contesta: s.contestado(t); break;
                case Mala: s.intercambio(t, false); break;
                case Rexeita:
                    s.rexeitado(t, p.codigo);
                    s.intercambio(t, false);
                    break;
                case Sen:
                    s.senResposta(t);
                    s.intercambio(t, false);
                    break;
                case Pecha: s.conexion(true); break;
                case ErroEnvio: s.erroEnvio(t, QStringLiteral("unreachable")); break;
                case Envio: s.envioFeito(); break;
                case Usuario: s.caixaPechada(); break;
                case NovaS7: s.comeza(t, true); break;
                case NovaVpu: s.comeza(t, false); break;
                }
            }
            if (ms % 50 != 0)
                continue;
            const SaudeEnlace::Orde o = s.xulga(t);
            const char *accion = o.accion == Accion::Abre ? "open" : o.accion == Accion::Cambia ? "change" : "close";
            if (o.accion != Accion::Nada)
                visto << QStringLiteral("%1 %2 %3").arg(ms).arg(QLatin1String(accion), QLatin1String(nomeFallo(o.informe.fallo))).trimmed();
        }
        QVERIFY2(visto == c.esperado, qPrintable(visto.join(QLatin1String(", "))));
    }

    // A refusal carries its code; a send error its text.
    void reportCarriesWhatItTells()
    {
        SaudeEnlace s(3000);
        const auto t0 = SaudeEnlace::Tempo() + std::chrono::hours(1);
        s.comeza(t0, true);
        s.rexeitado(t0 + std::chrono::seconds(3), 0x8104);
        const SaudeEnlace::Orde o = s.xulga(t0 + std::chrono::seconds(3));
        QCOMPARE(int(o.accion), int(Accion::Abre));
        QCOMPARE(o.informe.codigo, 0x8104);
        s.erroEnvio(t0 + std::chrono::seconds(4), QStringLiteral("no route"));
        const SaudeEnlace::Orde e = s.xulga(t0 + std::chrono::seconds(4));
        QCOMPARE(int(e.accion), int(Accion::Cambia));
        QCOMPARE(e.informe.detalle, QStringLiteral("no route"));
    }
};

QBOX_TEST(tst_saudeenlace)
#include "tst_saudeenlace.moc"
