#pragma once
// The simple tank: a pump fills it, an outlet drains it with a flow that grows with the
// square root of the level, a low and a high level switch report it (each normally open or
// normally closed as the student chooses, also while connected), a thermal relay the
// student trips by hand stops the pump, a three-position selector and two pilot lamps sit on
// the operator panel. The level is integrated once per data tick.
#include "plantwindow.h"

class QComboBox;
class TindLed;
class TplProgressBar;
class TRadioGroup;
class TuELED;

class Tfrm_depositosimple : public PlantWindow {
    Q_OBJECT
public:
    Tfrm_depositosimple(QWidget *owner, ImaxeES &io);

    static EstadoMaqueta &estadoModulo();
    static const PlantDefinition &definicionDeposito();

    // Module state: it outlives the window.
    static double NivelAuga;     // water level, percent of the tank height
    static double FactorBomba;   // 1 while the pump runs, else 0
    static double CoefSaida;     // outflow coefficient: 10 while the pump runs, 2 while it stands
    static int FotogramaBomba;   // next frame of the pump animation, 0..8
    static bool TermicoNormal;   // the thermal relay's lever in its normal position
    // Back to the program's start (tests).
    static void reiniciaModulo();

    // Tops of the relay lever: tripped and normal.
    static constexpr int topoDisparado = 608;
    static constexpr int topoNormal = 578;

    QWidget *Image1 = nullptr;
    TplProgressBar *AlturaDeposito = nullptr;
    TImage *Bomba = nullptr;
    TImage *ContactoArriba = nullptr;
    TImage *ContactoAbaixo = nullptr;
    TindLed *L3 = nullptr;
    TindLed *L4 = nullptr;
    TRadioGroup *RG_Alto = nullptr;
    TRadioGroup *RG_Baixo = nullptr;
    TImage *ImaxeSwitch = nullptr;
    TuELED *Led1 = nullptr;
    TuELED *Led2 = nullptr;
    QComboBox *Cmb_Seccion = nullptr;
    QComboBox *Cmb_Caudal = nullptr;
    TTimer *TempoBomba = nullptr;

public Q_SLOTS:
    void FormShow() override;
    void PonMarcha();
    void PonParo();
    void ActivaBaixo() { ponBaixo(true); }
    void DesactivaBaixo() { ponBaixo(false); }
    void ActivaAlto() { ponAlto(true); }
    void DesactivaAlto() { ponAlto(false); }
    void TempoBombaTimer();
    void ImaxeSwitchClick();
    void Image2Click() {} // the background takes the click and does nothing with it

protected:
    void RegrasMaqueta() override;
    void ActualizaSensores() override;
    void PasosPeche() override;
    void retranslatePlanta() override;

private:
    enum { eBomba = 1, eMarcha = 2, eTermico = 3 };
    enum { sRele = 1, sBaixo = 2, sAlto = 3, sManual = 4, sAutomatico = 5 };
    void ponBaixo(bool on);
    void ponAlto(bool on);
    void ponPalanca(bool normal);
    TRadioGroup *modo(const char *nome, const char *clave, int y, int indice);

    qbox::ImageList ListaBomba;
    qbox::ImageList ListaContactos;
    qbox::ImageList ListaSwitch;
};
