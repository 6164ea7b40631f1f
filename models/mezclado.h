#pragma once
// The mixing station: tanks 1 and 2 filled through V1 and V2 run through V3 and V4 into
// tank 3, which V5 empties; a heating coil in tank 3 takes its power from one analog output
// word. The operator buttons B1..B7 and the low-level switch FC1 go to the PLC as bits, the
// levels of tanks 1 and 2 and the temperature of tank 3 as three analog words.
#include "plantwindow.h"

class QCheckBox;
class QLineEdit;
class TcySimpleGauge;
class TindLed;
class TuEKnob;

class Tfrm_mezclado : public PlantWindow {
    Q_OBJECT
public:
    Tfrm_mezclado(QWidget *owner, ImaxeES &io);

    static EstadoMaqueta &estadoModulo();
    static const PlantDefinition &definicionMezclado();
    // Temperature of tank 3 in degrees; module state, set to 0 at every opening.
    static double Temperatura;
    // Back to the program's start (tests).
    static void reiniciaModulo();

    // Produced signals, in the order of the combos Cmb_S1..Cmb_S8.
    enum { sMarcha = 1, sParo = 2, sNivelbajo = 3, sB3 = 4 };
    // The flow setting k, 1..10.
    int k() const;

    TcySimpleGauge *AlturaDeposito1 = nullptr;
    TcySimpleGauge *AlturaDeposito2 = nullptr;
    TcySimpleGauge *AlturaDeposito3 = nullptr;
    QLineEdit *NivelDeposito1 = nullptr;
    QLineEdit *NivelDeposito2 = nullptr;
    QLineEdit *ED_Temperatura = nullptr;
    TImage *V[5] = {};
    TuEKnob *Valvula = nullptr;
    TImage *F1 = nullptr;
    TindLed *L1 = nullptr;
    QComboBox *Cmb_Caudal = nullptr;
    QToolButton *Btn_Adiante = nullptr;
    QToolButton *Btn_Emergencia = nullptr;
    QToolButton *SPB[5] = {};
    QCheckBox *CHK[5] = {};

public Q_SLOTS:
    void FormShow() override;
    void TimerDatosTimer() override;
    void SubeDeposito1() { sube(AlturaDeposito1, 0.2); }
    void SubeDeposito2() { sube(AlturaDeposito2, 0.2); }
    void SubeDeposito3() { sube(AlturaDeposito3, 0.1); }
    void SubeDeposito3D() { sube(AlturaDeposito3, 0.2); }
    void BaixaDeposito1() { baixa(AlturaDeposito1, 0.2); }
    void BaixaDeposito2() { baixa(AlturaDeposito2, 0.2); }
    void BaixaDeposito3() { baixa(AlturaDeposito3, 0.1); }
    void ActivaBaixo() { ponBaixo(true); }
    void DesactivaBaixo() { ponBaixo(false); }
    void Btn_AdianteClick() { Pulsa(sMarcha); }
    void Btn_EmergenciaClick() { Pulsa(sParo); }
    void PulsadoresTimer() { TimerPulsadoresTimer(); }
    void SPB1Click() { BotonPropioClick(0); }
    void SPB2Click() { BotonPropioClick(1); }
    void SPB3Click() { BotonPropioClick(2); }
    void SPB4Click() { BotonPropioClick(3); }
    void SPB5Click() { BotonPropioClick(4); }
    void CHK1Click();
    void CHK2Click();
    void CHK3Click();
    void CHK4Click();
    void CHK5Click();

protected:
    void retranslatePlanta() override;
    void EscribeAnaloxicas() override;
    // FC1: tank 3 empty.
    void ActualizaSensores() override;

private:
    enum { eV1 = 1, eV2, eV3, eV4, eV5 };
    static bool baleiro(double nivel);
    void sube(TcySimpleGauge *g, double taxa);
    void enche(TcySimpleGauge *g, double cantidade);
    double baixa(TcySimpleGauge *g, double taxa);
    void ponBaixo(bool on);
    void regrasDepositos();
    void temperatura();
};
