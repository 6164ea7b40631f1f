#pragma once
// The trainer panel of the S7-1200/1500 family: 14 inputs (I<IB>.0 .. I<IB+1>.5), 10
// outputs (Q<QB>.0 .. Q<QB+1>.1), two analog inputs IW<IW>, IW<IW+2> and one analog
// output QW<QW>, with the fixed full scale 27648 = 10 V.
#include "trainerpanel.h"

class Tfrm_simulador : public TrainerPanel {
    Q_OBJECT
public:
    Tfrm_simulador(QWidget *owner, ImaxeES &io);

    static constexpr int FondoEscala = 27648;

    // The panel state of this family, kept while the program runs.
    static EstadoPanel &estadoFamilia();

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
    void retranslateFamilia() override;
    void PasosConexion() override;
    void PasosDesconexion() override;

private:
    void ponTexto(const QString &label, const QString &text);
};
