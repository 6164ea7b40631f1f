#pragma once
// The health of one link, as the user is told of it: what the exchange saw happen (requests
// answered, refused, left without an answer; the connection closed; an Omron send error;
// whole good exchanges) goes in, and once a tick it says what the link's report box is to
// do. No sockets, no boxes and no clock of its own: every event carries its time, so a test
// drives it on a clock of its own.
//
// The rules:
// - A fault is one episode with one box. It begins when there has been no good exchange for
//   the limit (3 s), or at once with an Omron send error, and it ends when the link is good
//   again: two good exchanges in a row, less than half the limit apart.
// - While the episode lasts, the box says what the link is now, changing its text in place:
//   the send error; the connection closed (for families that only a new connect revives);
//   the requests refused (the last code); answering too slowly; not answering.
// - Too slow only with evidence that the PLC is there now: requests answered within the
//   last two thirds of the limit and none left without an answer meanwhile. It stays so
//   until a request is left without an answer (its wait ran out, its connection went). A
//   PLC that answered part of an exchange and then nothing is not answering at the verdict
//   already. An open box changes between the two only once the new judgement has held for a
//   sixth of the limit.
// - The end of an episode closes the box by itself, except one that asks to connect again:
//   that one stays until the user closes it or connects. A new link (a connect step that
//   succeeded, another family) closes any box of the link before.
// - A box the user closed is not opened again while the same fault goes on; a fault of
//   another kind in the same episode opens it again. Not answering and answering too slowly
//   are one fault told in two ways.
// - The end of an Omron send error is no fault of its own: the silence it leaves is measured
//   from the last error, as it is from the last good exchange.
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdint>

class SaudeEnlace {
public:
    using Tempo = std::chrono::steady_clock::time_point;

    enum class Fallo : uint8_t { Ningun, Silencio, Lento, Rexeitamento, Pechada, ErroEnvio };
    // What a box says: the fault, with the PLC's code of a refusal or the text of a send
    // error.
    struct Informe {
        Fallo fallo = Fallo::Ningun;
        int codigo = -1;
        QString detalle;
        bool operator==(const Informe &o) const = default;
    };
    enum class Accion : uint8_t { Nada, Abre, Cambia, Pecha };
    struct Orde {
        Accion accion = Accion::Nada;
        Informe informe; // for Abre and Cambia
    };

    explicit SaudeEnlace(int limiteMs = 3000) : limite_(limiteMs) {}

    // A new link: nothing told of the link before holds for it, and its box closes.
    // `pideReconectar`: a closed connection of this family comes back only through a new
    // connect (the box then says so).
    void comeza(Tempo t, bool pideReconectar);
    // The exchange runs again after a pause of its timer: the silence is counted anew.
    void retoma(Tempo t);

    void contestado(Tempo t);              // a request answered, well
    void rexeitado(Tempo t, int codigo);   // a request answered with a refusal
    void senResposta(Tempo t);             // a request past its wait without an answer
    void conexion(bool pechada);           // the connection as the last exchange left it
    void erroEnvio(Tempo t, const QString &texto); // an Omron datagram could not go out
    void envioFeito();                     // one went out
    void intercambio(Tempo t, bool bo);    // an exchange ended: answered in full and well, or not

    // The user closed the box.
    void caixaPechada();

    // What the box is to do now; asked once a tick.
    Orde xulga(Tempo t);

private:
    enum class Caixa : uint8_t { Ningunha, Aberta, PechadaPoloUsuario };
    using ms = std::chrono::milliseconds;

    // The fault the link shows now, or Ningun while it keeps what it was told (the grace
    // after a send error).
    Informe agora(Tempo t) const;
    bool lento(Tempo t) const;
    // Faults told in one box: a closed box opens again only for another one.
    static int clase(Fallo f) { return f == Fallo::Lento ? int(Fallo::Silencio) : int(f); }
    // What the silence is measured from: the last good exchange or the last send error.
    Tempo referencia() const { return std::max(ultimaBoa_, ultimoErroEnvio_); }

    int limite_;
    bool pideReconectar_ = false;

    Tempo ultimaBoa_{};        // the last good exchange (or the start of the run)
    bool boaPrevia_ = false;   // the exchange before was good too
    Tempo ultimaContestacion_{}; // the last request answered, well or refused
    Tempo ultimoSenResposta_{};  // the last request left without an answer
    Tempo ultimoRexeitamento_{};
    int codigoRexeitamento_ = -1;
    bool pechada_ = false;
    bool erroEnvio_ = false;   // the last Omron send failed
    QString textoErroEnvio_;
    Tempo ultimoErroEnvio_{};

    bool episodio_ = false;
    Fallo ultimo_ = Fallo::Ningun; // the fault as last judged in the episode
    Tempo lentoDende_{};       // when it was last judged slow after another fault
    bool remata_ = false;      // the box is to close
    Caixa caixa_ = Caixa::Ningunha;
    Informe mostrado_;         // what the box says (or said, when the user closed it)
    Informe candidato_;        // what it is to say once that has held for a while
    Tempo candidatoDende_{};
};
