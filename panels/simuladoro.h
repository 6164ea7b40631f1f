#pragma once
// What the Omron and the VisualPLC panels have in common: 18 inputs, 12 outputs, two knobs
// and two voltmeters on a free range (the L and H spins), the settings section
// "Simuladoro" with the same keys (so either panel shows what the other stored), the lower
// half of the configuration, and the values written into the I/O image on connect.
#include "trainerpanel.h"

class PanelSimuladoro : public TrainerPanel {
    Q_OBJECT
public:
    static constexpr int Entradas = 18;
    static constexpr int Saidas = 12;
    // Address captions of the input combos, in the order of the inputs.
    static const char *const EtiquetasEntradas[Entradas];

protected:
    // `grupos`: inputs per input byte; `maqueta`: the place of PanelMaqueta.
    PanelSimuladoro(QWidget *owner, ImaxeES &io, EstadoPanel &estado, int familia, const QVector<int> &grupos,
                    const QRect &maqueta);

    // The input combos in two columns (inputs 1-12 and 13-18) from `top`, 31 px apart, each
    // with its address label 4 px lower.
    void colocaEntradas(int top);

    // Connect: four words read from each output area.
    void EscribeImaxeConexion() override;
};
