#pragma once
// The machining station: an indexed conveyor pushed one pallet pitch per stroke of cylinder
// C carries pieces under a drill (cylinder A) and a countersink (cylinder B), each with its
// spindle motor. A tool that is down on a piece while the conveyor is ordered forward breaks
// and must be replaced with the tool up; a selector switches the feeding of raw pieces.
#include "plantwindow.h"

class QGroupBox;
class QPushButton;
class QToolButton;
class TindLed;
class TplRectShape;

class Tfrm_taladro : public PlantWindow {
    Q_OBJECT
public:
    Tfrm_taladro(QWidget *owner, ImaxeES &io);

    static EstadoMaqueta &estadoModulo();
    static const PlantDefinition &definicionTaladro();

    // The plant's own module state: it outlives the window like the signals do.
    struct Estacion {
        int32_t EstadoPeza[11] = {}; // [1..10]: -1 no piece, 0 raw, 1 drilled, 2 both, 3 countersunk only
        bool BrocaOk = true;
        bool AvellanadoraOk = true;
        bool TaladroArriba = true;
        bool AvellanadoraArriba = true;
        bool Alimentacion = true;
        int FotogramaTaladro = 5;      // counted once per program run
        int FotogramaAvellanadora = 0;
        void reinicia() { *this = Estacion(); }
    };
    static Estacion &estacion();

    // Conveyor geometry: pieces rest at 11 + 80k between strokes.
    static constexpr int pasoCinta = 80;
    static constexpr int alimentacion = -69; // the feeding place
    static constexpr int baixoTaladro = 171;
    static constexpr int baixoAvellanadora = 251;

    QWidget *Image1 = nullptr;
    QWidget *Soporte1 = nullptr, *Soporte2 = nullptr, *Soporte3 = nullptr, *Bastidor = nullptr;
    TplRectShape *Vastago1 = nullptr, *Vastago2 = nullptr, *Vastago3 = nullptr;
    TplRectShape *Empuxe = nullptr, *Cinta = nullptr;
    QWidget *CorpoTaladro = nullptr, *CorpoAvellanadora = nullptr;
    TImage *Taladro = nullptr, *Avellanadora = nullptr;
    TImage *Leva[9] = {};    // [1..8]
    TImage *Tacos[11] = {};  // [1..10]
    TImage *Pieza[11] = {};  // [1..10]
    TindLed *L[9] = {};      // [1..8]
    TuESelector *SelectorPezas = nullptr;
    QPushButton *Btn_Broca = nullptr, *Btn_Avellanadora = nullptr;
    QToolButton *Btn_Adiante = nullptr, *Btn_Atras = nullptr;
    TTimer *TimerBaixaTaladro = nullptr, *TimerSubeTaladro = nullptr, *TimerXiraTaladro = nullptr;
    TTimer *TimerBaixaAvellanadora = nullptr, *TimerSubeAvellanadora = nullptr, *TimerXiraAvellanadora = nullptr;
    TTimer *TimerAvanzaCarro = nullptr, *TimerRetrocedeCarro = nullptr;

    // Produced signals (SinalS) and read ones (SinalE) by number.
    enum { sP1 = 1, sP2, sPE, sFcAm, sFcAp, sFcBm, sFcBp, sFcCm, sFcCp, sFcTal, sFcAv };
    enum { eTaladro = 1, eAvellanadora, eAp, eAm, eBp, eBm, eCp, eCm };

public Q_SLOTS:
    void FormShow() override;
    void ReseteaSalidas();
    void InicializaCadena() {}
    void TimerBaixaTaladroTimer() { baixa(taladro_); }
    void TimerSubeTaladroTimer() { sube(taladro_); }
    void TimerXiraTaladroTimer();
    void TimerBaixaAvellanadoraTimer() { baixa(avellanadora_); }
    void TimerSubeAvellanadoraTimer() { sube(avellanadora_); }
    void TimerXiraAvellanadoraTimer();
    void TimerAvanzaCarroTimer();
    void TimerRetrocedeCarroTimer();
    void Btn_AdianteClick() { Pulsa(sP1); }
    void Btn_AtrasClick() { Pulsa(sP2); }
    void Btn_BrocaClick();
    void Btn_AvellanadoraClick();
    void SelectorPezasChange();
    void Image1Click() {}
    void Panel_MandoClick() {}

protected:
    void RegrasMaqueta() override;
    void retranslatePlanta() override;

private:
    // Cylinder A with the drill, or B with the countersink: rod, head and tool move together.
    struct Ferramenta {
        QWidget *corpo, *vastago, *ferramenta;
        bool Estacion::*arriba;
        int fcArriba, fcAbaixo; // FcA- / FcA+, or FcB- / FcB+
        TindLed *lArriba, *lAbaixo;
        TTimer *timerBaixa, *timerSube;
    };
    void baixa(Ferramenta &f);
    void sube(Ferramenta &f);
    void ponFc(int sinal, TindLed *lampada, bool on);
    void cargaAlimentacion();
    void dispoConfiguracion();
    Ferramenta taladro_{}, avellanadora_{};
    QGroupBox *caixaAlimentacion_ = nullptr, *caixaMantemento_ = nullptr;
};
