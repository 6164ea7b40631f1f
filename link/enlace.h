#pragma once
// The launcher's link to the PLC: its clients (ClienteTCP1, ClienteTCP2, ClienteUDP), the
// S7 handles kept in the I/O image, the VisualPLC link, the connect steps the connection
// dialog asks for, and the cyclic exchange tick.
#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "cancelacion.h"
#include "clientetcp.h"
#include "clienteudp.h"
#include "conectorplc.h"
#include "imaxees.h"
#include "mensaxes.h"
#include "traballador.h"
#include "varvpud.h"

class QWidget;

using ClienteFins = ClienteUDP;

// The exchange runs on the link's worker (Traballador), which owns the clients and the S7
// handles: each tick of the launcher's timer hands the worker a copy of the image (what goes
// out, the family, the addresses and counts) and returns at once; the worker's result (the
// outputs read and the state the family keeps between ticks) is applied to the image on the
// interface thread when it comes back. A tick that comes while the last exchange is still
// running is skipped. The connection dialog's steps and the launcher's close run on the
// worker too, in turn with the exchanges, so the image is only ever touched by the
// interface thread and the sockets only by the worker.
class EnlacePLC : public ConectorPLC {
public:
    // How long the dialog's Modbus connect may wait for each client.
    static constexpr int EsperaConexionModbusMs = 3000;
    // A standing link whose PLC has not answered successfully for this long (silent, or
    // refusing the requests) is reported, once per fault.
    static constexpr int LimiteSilencioMs = 3000;

    EnlacePLC(ImaxeES &io, VarVpuD &vpu);
    ~EnlacePLC() override;

    ClienteTCP ClienteTCP1;
    ClienteTCP ClienteTCP2;
    ClienteFins ClienteUDP;

    // ConectorPLC. Each step runs on the worker, after the exchange in progress. A failed
    // attempt leaves the link that worked before, its clients and handles as they were: new
    // connections are opened beside the old ones and take their place only on success.
    bool conectaModbus(const QString &host, int port) override;
    bool enviaSondaOmron(const QString &host, int port) override;
    QByteArray recibeOmron(int waitMs) override;
    int abreSocketS7(int port, const QString &host) override;
    void creaInterfaceS7(int family) override;
    void creaConexionS7(int family) override;
    int conectaS7() override;
    bool visualPLCInstalado() override;
    // The dialog's steps run on the worker in turn with the exchanges, under a cancellation
    // token of their own: a cancel ends the step's waits, frees the S7 connection it was
    // opening beside the standing one, and drops its late result.
    void enSegundoPlano(std::function<void()> paso, std::function<void()> despois) override;
    void cancelaIntento() override;
    bool intentoPendente() const override { return static_cast<bool>(intento_); }

    // One tick of the exchange, by DriverPLC: hands the exchange to the worker and returns
    // (VisualPLC, shared memory without waits, is exchanged here). Skipped while the last
    // exchange is still running.
    void TiempoLecturaEscrituraTimer();
    // Whether an exchange handed to the worker has not been applied to the image yet.
    bool emCurso() const { return static_cast<bool>(enCurso_); }
    // Waits for the exchange in progress and applies its result now (tests, benchmarks and
    // the launcher's close).
    void agardaIntercambio();
    // A tick and its result: TiempoLecturaEscrituraTimer, then agardaIntercambio.
    void tickCompleto();
    // Ticks skipped because the last exchange was still running; exchanges whose result
    // has been applied.
    int ticksSaltados() const { return saltados_; }
    int intercambiosAplicados() const { return aplicados_; }

    // Closes the S7 socket (the launcher's close). An exchange still waiting for a silent PLC
    // gives up at once instead of waiting out its time-out.
    void pechaSocketS7();

    // Lasting faults (an Omron send error; a link whose PLC answers nothing, answers too
    // slowly, or refuses the requests) are reported once per fault, until the link works
    // again: two whole exchanges answered in full, close enough together that the second
    // comes well within the silence limit (an Omron exchange is its cycle of four requests,
    // good only when every request it sent was answered with normal completion). The health
    // of the link is judged here, on the interface thread, at every tick (also one skipped
    // because the exchange still waits) from the time of the last exchange the PLC answered
    // in full: never from a wait that may still be running. What the worker publishes as it
    // goes (each request the PLC answered, good or refused, and each one left without an
    // answer) tells a PLC that answers slowly from one that answers nothing or only in part;
    // whether the last exchange found the connection closed
    // tells a link that only a new connect brings back from one that stalled. The health
    // belongs to one link: a successful connect step and a change of family start it afresh.
    // The report is shown on the interface thread after the tick, one message box at a
    // time; tests collect it instead.
    using Informe = std::function<void(const QString &text)>;
    void ponInforme(Informe informe) { informe_ = std::move(informe); }
    // The report of a silence follows what the link learns while it is open: its text becomes
    // the slow PLC's when answers come after all, and it ends (the box closes) once the link is
    // good again. Tests collect those changes here: the new text, or an empty one for the end.
    void ponCambioInforme(Informe cambio) { cambioInforme_ = std::move(cambio); }
    void ponPai(QWidget *parent) { pai_ = parent; }
    // How long a standing link may go without a good answer before it is reported.
    void ponLimiteSilencio(int ms) { limiteSilencioMs_ = ms; }
    // Where the link reads the time for that judgement (the steady clock unless a test
    // drives its own). Read on the interface thread only.
    using FonteTempo = std::function<std::chrono::steady_clock::time_point()>;
    void ponFonteTempo(FonteTempo fonte) { fonteTempo_ = std::move(fonte); }

private:
    struct Intercambio;
    void intercambia(Intercambio &x);
    void aplica(const std::shared_ptr<Intercambio> &x);
    void tickCodesys(Intercambio &x);
    void tickOmron(Intercambio &x);
    void tickSchneider(Intercambio &x);
    void tickM221(Intercambio &x);
    void tickS7(Intercambio &x);
    void tickLogo(Intercambio &x);
    void tickVisualPLC();
    void xulgaSaude(std::chrono::steady_clock::time_point agora);
    QString textoFallo(bool rexeitamento) const;
    bool lentoDende(std::chrono::steady_clock::time_point desde) const;
    std::chrono::steady_clock::time_point agora() const;
    void falloDuradeiro(bool &avisado, const QString &text);
    void cambiaAvisoSilencio(const QString &text);
    void rematarAvisoSilencio();
    void comprobaIdentidade(std::chrono::steady_clock::time_point agora);
    void renovaSaude(std::chrono::steady_clock::time_point agora);
    void vePedidosContestados(std::chrono::steady_clock::time_point agora);
    bool enviaModbus(bool enviada);
    template <class Pedido>
    bool pideModbus(Intercambio &x, Pedido pedido);
    void contesta() { contestados_.fetch_add(1, std::memory_order_relaxed); }
    void quedaSenResposta() { senResposta_.fetch_add(1, std::memory_order_relaxed); }
    void ligazonNova() { ligazons_.fetch_add(1, std::memory_order_relaxed); }
    void liberaS7();
    void liberaNovoS7();
    void pechaSocketS7Agora();

    ImaxeES &io_;
    VarVpuD &vpu_;
    // The health of the link, interface thread only. Each kind of fault has its flag.
    bool avisado_ = false;             // the Omron send error
    bool avisadoSilencio_ = false;     // no good answer: silent, too slow or lost
    bool avisadoRexeitamento_ = false; // the requests refused
    int limiteSilencioMs_ = LimiteSilencioMs;
    FonteTempo fonteTempo_;
    // The last exchange the PLC answered in full (or the start of the run, when later).
    std::chrono::steady_clock::time_point ultimaResposta_{};
    std::chrono::steady_clock::time_point ultimoTick_{};
    // The last exchange answered in full, and whether there was one since the health began.
    std::chrono::steady_clock::time_point ultimaBoa_{};
    bool houboBoa_ = false;
    int rexeitamento_ = -1; // the code of the last refusal since that answer, or -1
    std::chrono::steady_clock::time_point ultimoRexeitamento_{};
    // When a request was last seen answered (good or refused), and when one was last seen
    // left without an answer, by the counts the worker keeps.
    std::chrono::steady_clock::time_point ultimaContestacion_{};
    std::chrono::steady_clock::time_point ultimoSenResposta_{};
    unsigned contestadosVistos_ = 0;
    unsigned senRespostaVistos_ = 0;
    bool pechada_ = false; // the last exchange found a connection that only a connect reopens
    unsigned ligazonVista_ = 0;
    int familiaSaude_ = -1; // the family the health is about
    // What the worker publishes: the requests the PLC answered, those it left without an
    // answer (a wait that ended, a connection that went, an Omron request of the cycle that
    // got no reply), the connect steps that succeeded.
    std::atomic<unsigned> contestados_{0};
    std::atomic<unsigned> senResposta_{0};
    std::atomic<unsigned> ligazons_{0};
    // The Omron cycle in progress (worker only): the requests sent and those answered well,
    // by service identifier, and whether a refusal or a datagram that is no reply came.
    struct CicloOmron {
        unsigned enviados = 0;
        unsigned boas = 0;
        bool rexeitado = false;
        bool forxado = false;
    };
    CicloOmron cicloOmron_;
    Informe informe_;
    Informe cambioInforme_;
    // The silence as it was told (empty when it is not), and its box while it is shown.
    QString textoSilencio_;
    std::chrono::steady_clock::time_point instanteSilencio_{};
    std::weak_ptr<Mensaxes::Aviso> avisoSilencio_;
    QWidget *pai_ = nullptr;
    // Whether the link's message box is open (shared with the box's call, which may
    // outlive the link).
    std::shared_ptr<bool> caixaAberta_ = std::make_shared<bool>(false);
    int saltados_ = 0;
    int aplicados_ = 0;

    // An S7 connect in progress, beside the standing one (worker only).
    int novoSocket_ = 0;
    daveInterface *novaInterface_ = nullptr;
    daveConnection *novaConexion_ = nullptr;

    // The one exchange object, made ready anew at every tick; enCurso_ holds it while the
    // worker has it.
    std::shared_ptr<Intercambio> intercambio_;
    std::shared_ptr<Intercambio> enCurso_;
    std::shared_ptr<Cancelacion> intento_; // the dialog's step in progress (interface thread)
    Cancelacion peche_;                    // the close: the exchanges' waits end
    QObject receptor_; // the interface thread's end of the worker's results
    Traballador traballador_; // last: it ends before anything its tasks use
};
