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
#include "saudeenlace.h"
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

    // The health of the link, judged here on the interface thread at every tick (also one
    // skipped because the exchange still waits) by SaudeEnlace, from what the exchanges and
    // the worker report as they go: each request answered, refused or left without an
    // answer, whether the connection is closed, an Omron send error, each whole exchange
    // answered in full and well (an Omron exchange is its cycle of four requests). Never
    // from a wait that may still be running. The health belongs to one link: a successful
    // connect step and a change of family start it afresh. The link's report is one message
    // box at a time, shown once the tick has returned; it follows what SaudeEnlace says: its
    // text changes in place, it closes by itself when the link is good again, and the link
    // learns when the user closes it.
    // Tests may watch the same box: `informe` when it opens, `cambio` with its new text, or
    // an empty one when it closes by itself.
    using Informe = std::function<void(const QString &text)>;
    void ponInforme(Informe informe) { informe_ = std::move(informe); }
    void ponCambioInforme(Informe cambio) { cambioInforme_ = std::move(cambio); }
    void ponPai(QWidget *parent) { pai_ = parent; }
    // How long a standing link may go without a good answer before it is reported.
    void ponLimiteSilencio(int ms) { saude_ = SaudeEnlace(ms); familiaSaude_ = -1; }
    // Where the link reads the time for that judgement (the steady clock unless a test
    // drives its own). Read on the interface thread only.
    using FonteTempo = std::function<std::chrono::steady_clock::time_point()>;
    void ponFonteTempo(FonteTempo fonte) { fonteTempo_ = std::move(fonte); }
    // The text of a report, as the box shows it.
    QString textoInforme(const SaudeEnlace::Informe &informe) const;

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
    void tickVisualPLC(std::chrono::steady_clock::time_point tempo);
    void xulgaSaude(std::chrono::steady_clock::time_point agora);
    void executaOrde(const SaudeEnlace::Orde &orde);
    std::chrono::steady_clock::time_point agora() const;
    void comprobaIdentidade(std::chrono::steady_clock::time_point agora);
    void vePedidosContestados(std::chrono::steady_clock::time_point agora);
    bool enviaModbus(bool enviada);
    template <class Pedido>
    bool pideModbus(Intercambio &x, Pedido pedido);
    void contesta() { contestados_.fetch_add(1, std::memory_order_relaxed); }
    void quedaSenResposta() { senResposta_.fetch_add(1, std::memory_order_relaxed); }
    void ligazonNova() { ligazons_.fetch_add(1, std::memory_order_release); }
    void liberaS7();
    void liberaNovoS7();
    void pechaSocketS7Agora();

    ImaxeES &io_;
    VarVpuD &vpu_;
    // The health of the link, interface thread only.
    SaudeEnlace saude_{LimiteSilencioMs};
    FonteTempo fonteTempo_;
    std::chrono::steady_clock::time_point ultimoTick_{};
    // The requests seen answered and left without an answer, by the counts the worker keeps.
    unsigned contestadosVistos_ = 0;
    unsigned senRespostaVistos_ = 0;
    unsigned ligazonVista_ = 0;
    int familiaSaude_ = -1; // the family the health is about
    // What the worker publishes: the requests the PLC answered, those it left without an
    // answer (a wait that ended, a connection that went, an Omron request of the cycle that
    // got no reply), the connect steps that succeeded.
    std::atomic<unsigned> contestados_{0};
    std::atomic<unsigned> senResposta_{0};
    std::atomic<unsigned> ligazons_{0};
    // The Omron cycle in progress (worker only): the requests sent and those answered, well or
    // at all, by service identifier, and whether a refusal or a datagram that is no reply came.
    struct CicloOmron {
        unsigned enviados = 0;
        unsigned boas = 0;
        unsigned contestados = 0; // with any end code
        bool rexeitado = false;
        bool forxado = false;
    };
    CicloOmron cicloOmron_;
    Informe informe_;
    Informe cambioInforme_;
    // The link's box while it is on screen (or about to be).
    std::shared_ptr<Mensaxes::Aviso> aviso_;
    QWidget *pai_ = nullptr;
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
