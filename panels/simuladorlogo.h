#pragma once
// The trainer panel of the LOGO! family, counted from 1 as the LOGO! does: 8 inputs I1 .. I8
// and 4 outputs Q1 .. Q4 at fixed addresses, two analog inputs AI1, AI2 and one analog
// output AQ1, with the fixed full scale 1000 = 10 V. Its labels never change, and it saves
// its settings only when it connects.
#include "trainerpanel.h"

class Tfrm_simuladorlogo : public TrainerPanel {
    Q_OBJECT
public:
    Tfrm_simuladorlogo(QWidget *owner, ImaxeES &io);

    static constexpr int FondoEscala = 1000;
    static EstadoPanel &estadoFamilia();

public Q_SLOTS:
    // The menu handlers under this panel's names.
    void Mnu_ConectarClick() { MnuConectarClick(); }
    void Mnu_DesconectarClick() { MnuDesconectarClick(); }
    void Mnu_SalirClick() { MnuSalirClick(); }
};
