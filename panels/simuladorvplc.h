#pragma once
// The trainer panel of the VisualPLC emulator: 18 inputs and 12 outputs with fixed labels
// "I0.0" .. "I2.1" and "Q" bits, two analog inputs "AI0", "AI1" and two analog outputs
// "AQ0", "AQ1" on the free range of the L and H spins. The labels name the emulator's
// variables for the start addresses 0 and do not follow the spins: with IB = 5 the inputs
// are written to I5, I6 and I7. No address check. Its settings are the Omron panel's.
#include "simuladoro.h"

class Tfrm_simuladorvplc : public PanelSimuladoro {
    Q_OBJECT
public:
    Tfrm_simuladorvplc(QWidget *owner, ImaxeES &io);

    static EstadoPanel &estadoFamilia();
};
