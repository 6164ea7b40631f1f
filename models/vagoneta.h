#pragma once
// The cart on a track: four station sensors under the track, driven right or left by two
// PLC outputs, three push buttons on the operator panel.
#include "plantwindow.h"

class QToolButton;
class TindLed;
class TplRectShape;
class TplSuperKnob;
class TplTrapezoidShape;

class Tfrm_vagoneta : public PlantWindow {
    Q_OBJECT
public:
    Tfrm_vagoneta(QWidget *owner, ImaxeES &io);

    // The module state: it outlives the window and is found again at the next opening.
    static EstadoMaqueta &estadoModulo();
    static const PlantDefinition &definicionVagoneta();

    // Station bands of the left of Rueda1, stations 1..4.
    static constexpr int bandaMin[4] = {25, 200, 365, 535};
    static constexpr int bandaMax[4] = {55, 230, 395, 565};
    static constexpr int paso = 5;    // pixels per motion tick
    static constexpr int xiro = 15;   // degrees per motion tick

    QWidget *Image1 = nullptr;
    TplRectShape *Shape1 = nullptr;
    TplRectShape *Carro1 = nullptr;
    TplTrapezoidShape *Carga = nullptr;
    TplSuperKnob *Rueda1 = nullptr;
    TplSuperKnob *Rueda2 = nullptr;
    TindLed *L[4] = {};
    QToolButton *Btn_Adiante = nullptr;
    QToolButton *Btn_Atras = nullptr;
    QToolButton *Btn_Emergencia = nullptr;
    TTimer *Timer_MoverCarroDerecha = nullptr;
    TTimer *Timer_MoverCarroIzquierda = nullptr;

public Q_SLOTS:
    void FormShow() override;
    void ActivaP1() { ponEstacion(1, true); }
    void ActivaP2() { ponEstacion(2, true); }
    void ActivaP3() { ponEstacion(3, true); }
    void ActivaP4() { ponEstacion(4, true); }
    void DesactivaP1() { ponEstacion(1, false); }
    void DesactivaP2() { ponEstacion(2, false); }
    void DesactivaP3() { ponEstacion(3, false); }
    void DesactivaP4() { ponEstacion(4, false); }
    void Btn_AdianteClick() { Pulsa(sMarcha); }
    void Btn_AtrasClick() { Pulsa(sRetroceso); }
    void Btn_EmergenciaClick() { Pulsa(sEmergencia); }
    void Timer_MoverCarroDerechaTimer();
    void Timer_MoverCarroIzquierdaTimer();

protected:
    // The stations come first in the tick, before the outputs are read.
    void RegrasAntes() override { ActualizaSensores(); }
    void RegrasMaqueta() override;
    void ActualizaSensores() override;

private:
    // Produced signals by number (SinalS) and read ones (SinalE).
    enum { sMarcha = 1, sRetroceso = 2, sEmergencia = 3, sP1 = 4 };
    enum { eDerecha = 1, eIzquierda = 2 };
    void ponEstacion(int k, bool on);
    void avanza(int dx);
    QToolButton *boton(const char *nome, const char *picture, const char *text, int y, int sinal, int32_t repouso);
};
