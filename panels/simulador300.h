#pragma once
// The trainer panel of the S7-300 family, in the German notation of that family: 16 inputs
// E<IB>.0 .. E<IB+1>.7, 16 outputs A<QB>.0 .. A<QB+1>.7, two analog inputs EW<IW>,
// EW<IW+2> and two analog outputs AW<QW>, AW<QW+2>, with the fixed full scale 27648 = 10 V.
// The analog words must lie above the digital bytes (three bytes for the inputs, two for
// the outputs).
#include "trainerpanel.h"

class Tfrm_simulador300 : public TrainerPanel {
    Q_OBJECT
public:
    Tfrm_simulador300(QWidget *owner, ImaxeES &io);

    static constexpr int FondoEscala = 27648;
    static EstadoPanel &estadoFamilia();

    // Accepted when IW - IB >= 3 and QW - QB >= 2 (signed).
    static bool asignacionCorrecta(int ib, int qb, int iw, int qw);

public Q_SLOTS:
    void AjustaLabelsIB();
    void AjustaLabelsQB();
    void AjustaLabelsIW();
    void AjustaLabelsQW();
    void SpinIBChange() { AjustaLabelsIB(); }
    void SpinQBChange() { AjustaLabelsQB(); }
    void SpinIWChange() { AjustaLabelsIW(); }
    void SpinQWChange() { AjustaLabelsQW(); }

protected:
    void ajustaLabels() override;
    void retranslateFamilia() override { ajustaLabels(); }
    QString erroEnderezos() const override;
};
