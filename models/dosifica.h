#pragma once
// The dosing hoppers: a tray rides a conveyor under three hoppers. The PLC drives the
// conveyor right and left, opens the hoppers (each pours a jet while open) and lights three
// panel lamps; the window reports a push button, the latching mushroom, a three-position
// mode selector with one signal per position and four position sensors of the tray.
#include "plantwindow.h"

class QToolButton;
class TAdvLed;
class TindLed;

class Tfrm_dosifica : public PlantWindow {
    Q_OBJECT
public:
    Tfrm_dosifica(QWidget *owner, ImaxeES &io);

    static EstadoMaqueta &estadoModulo();
    static const PlantDefinition &definicionDosifica();

    // The sensor bands of the tray's left edge: S0 at the loading place, S1..S3 under the hoppers.
    static constexpr int bandaMin[4] = {-7, 200, 360, 515};
    static constexpr int bandaMax[4] = {45, 220, 380, 535};
    static constexpr int paso = 5;           // pixels per conveyor tick
    static constexpr int topeGaveta = 368;   // the tray's top, on the belt
    static constexpr int inicioGaveta = 45;  // the tray opens at 45 + 0..515
    static constexpr int marxeGaveta = 515;

    QWidget *Img_Cinta = nullptr;
    TImage *Img_Gaveta = nullptr;
    QWidget *Tolva[4] = {};        // [1..3]: Tolva_01, Tolva_2, Tolva_3
    TImage *Img_Material[4] = {};  // [1..3]
    TindLed *L[4] = {};            // L0..L3
    TAdvLed *L_I = nullptr, *L_D = nullptr;
    TAdvLed *LP[4] = {};           // [1..3]
    QToolButton *Btn_Adiante = nullptr;
    TTimer *Timer_MoverCarroDerecha = nullptr;
    TTimer *Timer_MoverCarroIzquierda = nullptr;

    // Signals by number: produced (SinalS) and read (SinalE).
    enum { sP1 = 1, sPE, sM1, sM2, sM3, sS0 };
    enum { eDereita = 1, eEsquerda, eT1, eL1 = eT1 + 3 };

public Q_SLOTS:
    void FormShow() override;
    void LeeINI() { LeeIni(); }
    bool EscribeINI() { return EscribeIni(); }
    void Timer_MoverCarroDerechaTimer() { corre(paso); }
    void Timer_MoverCarroIzquierdaTimer() { corre(-paso); }
    void Btn_AdianteClick() { Pulsa(sP1); }

protected:
    void construeConfiguracion() override;
    void RegrasMaqueta() override;
    void ActualizaSensores() override;
    void PasosDesconexion() override;

private:
    void corre(int dx);
    static void motor(bool on, TTimer *timer, TAdvLed *frecha);
};
