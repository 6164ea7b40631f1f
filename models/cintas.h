#pragma once
// Conveyor belts with a lift: belts C1 (upper) and C2 (lower) on the left, C3 at middle
// height on the right, and between them the lift D whose platform carries a belt of its
// own past the three levels. Two boxes travel on the line; the box support worker
// (hilocintas.h) tells the window's timers where each box rests.
#include <memory>

#include "hilocintas.h"
#include "plantwindow.h"

class QToolButton;
class TAdvLed;
class TindLed;

class Tfrm_cintas : public PlantWindow {
    Q_OBJECT
public:
    Tfrm_cintas(QWidget *owner, ImaxeES &io);
    ~Tfrm_cintas() override;

    static EstadoMaqueta &estadoModulo();
    static const PlantDefinition &definicionCintas();
    // The positions and flags shared with the worker; they outlive the window.
    static PlantaCintas &planta();

    // The worker while connected, else null.
    THilo1 *hilo() const { return hilo_.get(); }
    // Waits until the worker has published a pass that began after this call (tests).
    void esperaPasada();

    TBGRAPanel *Panel_Maqueta1 = nullptr;
    QWidget *C1 = nullptr, *C2 = nullptr, *C3 = nullptr;
    QWidget *V1 = nullptr, *V2 = nullptr, *Image1 = nullptr;
    QWidget *Caja1 = nullptr, *Caja2 = nullptr;
    TAdvLed *L_C1_D = nullptr, *L_C1_I = nullptr, *L_C2_D = nullptr, *L_C2_I = nullptr;
    TAdvLed *L_C3_D = nullptr, *L_C3_I = nullptr, *L_D_D = nullptr, *L_D_I = nullptr;
    TindLed *FC[13] = {};  // sensor lamps FC01..FC12 at [1]..[12]
    TAdvLed *LP[7] = {};   // lamps LP1..LP6 at [1]..[6]
    QToolButton *Btn_Adiante = nullptr;
    QToolButton *Btn_Atras = nullptr;
    TTimer *Timer_D = nullptr;
    TTimer *TimerVastago = nullptr;

public Q_SLOTS:
    void FormShow() override;
    void Btn_AdianteClick() { Pulsa(sPM); }
    void Btn_AtrasClick() { Pulsa(sPP); }
    void TimerVastagoTimer();
    void Timer_DTimer();

protected:
    void RegrasMaqueta() override;
    void ActualizaSensores() override;
    void PasosConexion() override;
    void PasosDesconexion() override;
    void PasosPeche() override;
    void construeConfiguracion() override;
    void retranslatePlanta() override;

private:
    enum { sPM = 1, sPP = 2, sPE = 3, sFC01 = 4 };
    enum { eC1D = 1, eC1I, eC2D, eC2I, eC3D, eC3I, eDD, eDI, eDUP, eDDOWN, eL1 };
    bool on(int e) const { return estadoConst().SinalE[e] != 0; }
    const EstadoMaqueta &estadoConst() const { return estadoModulo(); }
    void ponSensor(int k, bool v);
    // FC01..FC12 from the positions and the worker's flags, with `planta().mutex` held.
    void sensores(const PosicionsCintas &p, const BandeirasCintas &f);
    void paraHilo();
    TAdvLed *frecha(const char *nome, bool dereita, int x, int y);

    std::unique_ptr<THilo1> hilo_;
};
