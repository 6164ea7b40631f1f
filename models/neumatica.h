#pragma once
// The pneumatics bench: four double-acting cylinders A..D, each driven by its valve V1..V4,
// declared bistable (two coils) or monostable (one coil and a spring), with a limit switch
// at each end of every stroke. A pushes right, D pushes left, B and C push up and C carries
// the workpiece. Each opening puts every cylinder at a random point of its stroke.
#include <functional>

#include "plantwindow.h"

class QToolButton;
class TAdvLed;
class TRadioGroup;
class TindLed;
class TplRectShape;

class Tfrm_neumatica : public PlantWindow {
    Q_OBJECT
public:
    Tfrm_neumatica(QWidget *owner, ImaxeES &io);

    static EstadoMaqueta &estadoModulo();
    static const PlantDefinition &definicionNeumatica();

    // Direction of each cylinder's stroke timer (+1 extend, anything else retract), module
    // state like the signals: [0] A .. [3] D.
    static int32_t (&Sentido())[4];

    // The random start: each call gives a whole number 0..10. The default draws from the
    // system generator; tests put a sequence of their own (an empty function: the default).
    using Azar = std::function<int()>;
    static void ponAzar(Azar azar);

    QWidget *Image1 = nullptr;
    TImage *Cilindro[5] = {};   // [1..4]: the rods of A, B, C, D
    TImage *Pieza = nullptr;
    TplRectShape *Tocho = nullptr;
    TImage *Valvula[5] = {};    // [1..4]
    TindLed *L[9] = {};         // [1..8]: FcA-, FcA+, FcB-, FcB+, FcC-, FcC+, FcD-, FcD+
    TAdvLed *LP[5] = {};        // [1..4]
    TRadioGroup *RG_V[5] = {};  // [1..4]
    QToolButton *Btn_Adiante = nullptr, *Btn_Atras = nullptr;
    TTimer *Timer[5] = {};      // [1..4]: Timer1..Timer4

    // Produced signals (SinalS) and read ones (SinalE) by number.
    enum { sPM = 1, sPP, sPE, sPI, sPII, sFcAm, sFcAp, sFcBm, sFcBp, sFcCm, sFcCp, sFcDm, sFcDp };
    enum { eAp = 1, eAm, eBp, eBm, eCp, eCm, eDp, eDm, eL1 };

public Q_SLOTS:
    void FormShow() override;
    void PonMarcaPLC() override;
    void SpinIBChange();
    void ReseteaSalidas();
    void RG_V1Click() { RG_VClick(1); }
    void RG_V2Click() { RG_VClick(2); }
    void RG_V3Click() { RG_VClick(3); }
    void RG_V4Click() { RG_VClick(4); }
    void Timer1Timer() { carreira(1); }
    void Timer2Timer() { carreira(2); }
    void Timer3Timer() { carreira(3); }
    void Timer4Timer() { carreira(4); }
    void Btn_AdianteClick() { Pulsa(sPM); }
    void Btn_AtrasClick() { Pulsa(sPP); }
    void Btn_EmergenciaClick();
    void Image1Click() {}
    void Panel_MandoClick() {}

protected:
    void RegrasMaqueta() override;
    void EscribeImaxeConexion() override;
    void construeConfiguracion() override;
    void retranslatePlanta() override;

private:
    void RG_VClick(int k);
    void valvula(int k);
    void accion(int k, bool mais);
    void carreira(int k);
    void ponFc(int sinal, int lampada, bool on);
    // The rod's place along its stroke: left for A and D, top for B and C.
    int posicion(int k) const;
    void ponPosicion(int k, int p);
    // Relabelled and read back (the start bytes name the Codesys items), with no save.
    void remarcaELee();

    QWidget *rotuloMenos_[5] = {};
    bool lendo_ = false; // the settings are being read: a spin change is not a user's
};
