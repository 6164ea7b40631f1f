#pragma once
// The traffic lights: a road crossing with eleven lamps the PLC switches directly from two
// output bytes, start and stop push buttons and the latching mushroom. The trees around the
// crossing show the season of today's date.
#include "plantwindow.h"

#include <QDate>
#include <functional>

class QToolButton;
class TAdvLed;

class Tfrm_semaforo : public PlantWindow {
    Q_OBJECT
public:
    Tfrm_semaforo(QWidget *owner, ImaxeES &io);

    static EstadoMaqueta &estadoModulo();
    static const PlantDefinition &definicionSemaforo();

    // Where today's date comes from (a test sets its own).
    static std::function<QDate()> &reloxo();
    // The tree picture of a day of the year (1..366): 0 spring, 1 summer, 2 autumn, 3 winter.
    static int estacion(int diaDoAno);

    static constexpr int lampadas = 11;
    static constexpr int arbores = 10;

    TAdvLed *Led(int i) const { return i >= 1 && i <= lampadas ? led_[i - 1] : nullptr; }
    TImage *Arbol(int i) const { return i >= 1 && i <= arbores ? arbol_[i - 1] : nullptr; }
    QToolButton *Btn_Adiante = nullptr;
    QToolButton *Btn_Atras = nullptr;

public Q_SLOTS:
    void FormShow() override;
    void ProcesaEntradas();
    void ControlaEstacion();
    void Btn_AdianteClick() { Pulsa(sMarcha); }
    void Btn_AtrasClick() { Pulsa(sParo); }
    void Mnu_SalirClick() { MnuSalirClick(); }

protected:
    void RegrasMaqueta() override;

private:
    enum { sMarcha = 1, sParo = 2, sEmergencia = 3 };
    void estrada();
    void ponLampadas();
    QToolButton *boton(const char *nome, const char *picture, const char *text, int y, int sinal);

    TAdvLed *led_[lampadas] = {};
    TImage *arbol_[arbores] = {};
};
