#pragma once
// The car park: a walled yard with an entry barrier at the bottom and an exit barrier at the
// top. The PLC drives the barrier motors and a two-lamp traffic light; the window moves the
// barriers, drives single cars in and out on request, and reports three push buttons, four
// photocells, the ticket reader and the four barrier limit switches. The cars inside are
// counted on two seven-segment digits.
#include "plantwindow.h"

class QPushButton;
class QToolButton;
class TAdvLed;
class TImage;
class TindLed;
class TplLed7Seg;
class TplRectShape;

class Tfrm_aparcamiento : public PlantWindow {
    Q_OBJECT
public:
    Tfrm_aparcamiento(QWidget *owner, ImaxeES &io);

    static EstadoMaqueta &estadoModulo();
    static const PlantDefinition &definicionAparcamiento();

    // The module's own state: it outlives the window.
    struct Estado {
        uint8_t FaseEntrada = 0;
        uint8_t FaseSalida = 0;
        int32_t ContadorCoches = 0;
    };
    static Estado &plantaModulo();

    // Barrier places (left edge) and the band of the entering car's top under the entry barrier.
    static constexpr int entradaPechada = 131, entradaAberta = 257;
    static constexpr int saidaPechada = 381, saidaAberta = 255;
    static constexpr int baixoBarreiraMin = 505, baixoBarreiraMax = 585;
    static constexpr int pasoBarreira = 2, pasoCoche = 2;

    TplRectShape *Puerta_Entrada = nullptr;
    TplRectShape *Puerta_Salida = nullptr;
    TImage *CocheEntrada = nullptr;
    TImage *CocheSalida = nullptr;
    TAdvLed *SemaforoLedRojo = nullptr;
    TAdvLed *SemaforoLedVerde = nullptr;
    TindLed *L1 = nullptr;
    TindLed *L2 = nullptr;
    TImage *F[9] = {}; // F1 .. F9
    QPushButton *Btn_EntraCoche = nullptr;
    QPushButton *Btn_SaleCoche = nullptr;
    TplLed7Seg *Coches_1 = nullptr;
    TplLed7Seg *Coches_0 = nullptr;
    QToolButton *Btn_Adiante = nullptr;
    QToolButton *Btn_Emergencia = nullptr;
    QToolButton *Btn_Atras = nullptr;
    TTimer *EntradaCoche = nullptr;
    TTimer *SalidaCoche = nullptr;
    TTimer *AbrePuerta_Entrada = nullptr;
    TTimer *CierraPuerta_Entrada = nullptr;
    TTimer *AbrePuerta_Salida = nullptr;
    TTimer *CierraPuerta_Salida = nullptr;

public Q_SLOTS:
    void FormShow() override;
    void Btn_AdianteClick() { Pulsa(sMarcha); }
    void Btn_EmergenciaClick() { Pulsa(sParo); }
    void Btn_AtrasClick();
    void Btn_EntraCocheClick();
    void Btn_SaleCocheClick();
    void EntradaCocheTimer();
    void SalidaCocheTimer();
    void AbrePuerta_EntradaTimer();
    void CierraPuerta_EntradaTimer();
    void AbrePuerta_SalidaTimer();
    void CierraPuerta_SalidaTimer();

protected:
    void RegrasMaqueta() override;
    void ActualizaSensores() override;
    void BloqueaExtra(bool bloqueado) override;
    void retranslatePlanta() override;

private:
    enum { eVerde = 1, eRojo, EN_A, EN_C, SA_A, SA_C };
    enum { sMarcha = 1, sParo, sReset, sEntrada1, sEntrada2, sSalida1, sSalida2, sTiket, sPEC, sPEA, sPSC, sPSA };
    bool on(int e) { return estado().SinalE[e] != 0; }
    // Detector k (1..9) on or off, in its own drawing.
    void detector(int k, bool activo);
    void ordes(int abre, int pecha, TTimer *abreTimer, TTimer *pechaTimer);
    void moveBarreira(TplRectShape *b, TindLed *l, int dx, bool lime);
    void amosaCoches();
    void contadorACero();
};
