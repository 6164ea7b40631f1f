#include "saudeenlace.h"

#include <algorithm>

namespace {
using Tempo = SaudeEnlace::Tempo;
constexpr Tempo nunca = Tempo::min();

// How long ago `x` was; forever when it never was.
std::chrono::nanoseconds idade(Tempo t, Tempo x) { return x == nunca ? std::chrono::nanoseconds::max() : t - x; }
} // namespace

void SaudeEnlace::comeza(Tempo t, bool pideReconectar)
{
    pideReconectar_ = pideReconectar;
    ultimaBoa_ = t;
    boaPrevia_ = false;
    ultimaContestacion_ = ultimoSenResposta_ = ultimoRexeitamento_ = ultimoErroEnvio_ = nunca;
    codigoRexeitamento_ = -1;
    pechada_ = erroEnvio_ = false;
    textoErroEnvio_.clear();
    episodio_ = false;
    ultimo_ = Fallo::Ningun;
    // The box of the link before is no longer this one's.
    if (caixa_ == Caixa::Aberta)
        remata_ = true;
    else
        caixa_ = Caixa::Ningunha;
}

void SaudeEnlace::retoma(Tempo t)
{
    // Answers and refusals from before the pause say nothing of the PLC now.
    ultimaBoa_ = t;
    boaPrevia_ = false;
    ultimaContestacion_ = ultimoSenResposta_ = ultimoRexeitamento_ = nunca;
    codigoRexeitamento_ = -1;
}

void SaudeEnlace::contestado(Tempo t) { ultimaContestacion_ = t; }

void SaudeEnlace::rexeitado(Tempo t, int codigo)
{
    ultimaContestacion_ = ultimoRexeitamento_ = t;
    codigoRexeitamento_ = codigo;
}

void SaudeEnlace::senResposta(Tempo t) { ultimoSenResposta_ = t; }

void SaudeEnlace::conexion(bool pechada) { pechada_ = pechada; }

void SaudeEnlace::erroEnvio(Tempo t, const QString &texto)
{
    erroEnvio_ = true;
    textoErroEnvio_ = texto;
    ultimoErroEnvio_ = t;
    boaPrevia_ = false;
}

void SaudeEnlace::envioFeito() { erroEnvio_ = false; }

void SaudeEnlace::intercambio(Tempo t, bool bo)
{
    if (!bo) {
        boaPrevia_ = false;
        return;
    }
    // The second good exchange in a row, well within the limit of the first: the link is good
    // again. Its box closes by itself, unless it asks to connect again.
    if (episodio_ && boaPrevia_ && idade(t, ultimaBoa_) < ms(limite_ / 2)) {
        episodio_ = false;
        ultimo_ = Fallo::Ningun;
        if (caixa_ == Caixa::Aberta && mostrado_.fallo != Fallo::Pechada)
            remata_ = true;
        else if (caixa_ == Caixa::PechadaPoloUsuario)
            caixa_ = Caixa::Ningunha;
    }
    ultimaBoa_ = t;
    boaPrevia_ = true;
}

void SaudeEnlace::caixaPechada()
{
    if (caixa_ == Caixa::Aberta)
        caixa_ = episodio_ ? Caixa::PechadaPoloUsuario : Caixa::Ningunha;
    remata_ = false;
}

bool SaudeEnlace::lento(Tempo t) const
{
    // Answers within the window and none left without an answer in it: the PLC is there, only
    // slow. Once told so, it stays slow until a request is left without an answer (its wait
    // ran out, its connection went), or nothing at all is answered for twice the limit.
    const ms xanela(2 * limite_ / 3);
    if (ultimo_ == Fallo::Lento)
        return idade(t, ultimaContestacion_) < ms(2 * limite_) && idade(lentoDende_, ultimoSenResposta_) >= xanela;
    return idade(t, ultimaContestacion_) < xanela && idade(t, ultimoSenResposta_) >= xanela;
}

SaudeEnlace::Informe SaudeEnlace::agora(Tempo t) const
{
    if (erroEnvio_)
        return {Fallo::ErroEnvio, -1, textoErroEnvio_};
    if (pechada_ && pideReconectar_)
        return {Fallo::Pechada, -1, {}};
    // Refusals that go on, with no request left unanswered after the last one.
    if (idade(t, ultimoRexeitamento_) < ms(limite_) && ultimoRexeitamento_ > ultimoSenResposta_)
        return {Fallo::Rexeitamento, codigoRexeitamento_, {}};
    // A send error that has just ended: the box keeps what it says until the silence since
    // then has lasted the limit (the replies that come meanwhile are the link coming back).
    if (idade(t, ultimoErroEnvio_) < ms(limite_))
        return {};
    if (lento(t))
        return {Fallo::Lento, -1, {}};
    // A good exchange now and then: the box keeps what it says.
    if (idade(t, ultimaBoa_) < ms(limite_))
        return {};
    return {Fallo::Silencio, -1, {}};
}

SaudeEnlace::Orde SaudeEnlace::xulga(Tempo t)
{
    if (remata_) {
        remata_ = false;
        if (caixa_ == Caixa::Aberta) {
            caixa_ = Caixa::Ningunha;
            return {Accion::Pecha, {}};
        }
    }
    if (!episodio_) {
        if (!erroEnvio_ && idade(t, referencia()) < ms(limite_))
            return {};
        episodio_ = true;
        if (caixa_ == Caixa::PechadaPoloUsuario)
            caixa_ = Caixa::Ningunha; // a new episode gets a box of its own
    }
    const Informe i = agora(t);
    if (i.fallo == Fallo::Ningun)
        return {};
    if (i.fallo == Fallo::Lento && ultimo_ != Fallo::Lento)
        lentoDende_ = t;
    const bool outraClase = ultimo_ == Fallo::Ningun || clase(i.fallo) != clase(ultimo_);
    ultimo_ = i.fallo;
    switch (caixa_) {
    case Caixa::Ningunha:
        caixa_ = Caixa::Aberta;
        mostrado_ = i;
        return {Accion::Abre, i};
    case Caixa::Aberta:
        if (i == mostrado_) {
            candidato_ = {};
            return {};
        }
        // Between not answering and answering too slowly the box follows only a judgement
        // that has held for a while: the first replies of a link coming back are no slow PLC.
        if (clase(i.fallo) == clase(mostrado_.fallo) && i.fallo != mostrado_.fallo) {
            if (!(candidato_ == i)) {
                candidato_ = i;
                candidatoDende_ = t;
            }
            if (idade(t, candidatoDende_) < ms(limite_ / 6))
                return {};
        }
        candidato_ = {};
        mostrado_ = i;
        return {Accion::Cambia, i};
    case Caixa::PechadaPoloUsuario:
        if (!outraClase)
            return {};
        caixa_ = Caixa::Aberta;
        mostrado_ = i;
        return {Accion::Abre, i};
    }
    return {};
}
