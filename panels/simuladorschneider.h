#pragma once
// The trainer panel of the Schneider family: 14 inputs %IX<IB>.0 .. %IX<IB+1>.5, 10 outputs
// %QX<QB>.0 .. %QX<QB+1>.1, two analog inputs %IW<IW>, %IW<IW+1> and two analog outputs
// %QW<QW>, %QW<QW+1>, on the free L/H range. The start addresses are positions in the
// exchange's register frame and coil reply; the connect accepts them when 2·IW − IB ≥ 2 and
// QW − QB ≥ 2. Status labels IN_/OUT_ on the PLC picture show the signals, and its four
// status LEDs light at the first connect.
#include "trainerpanel.h"

class QLabel;

class Tfrm_simuladorschneider : public TrainerPanel {
    Q_OBJECT
public:
    Tfrm_simuladorschneider(QWidget *owner, ImaxeES &io);

    static EstadoPanel &estadoFamilia();

    // Accepted when 2·IW − IB ≥ 2 and QW − QB ≥ 2 (signed).
    static bool asignacionCorrecta(int ib, int qb, int iw, int qw);
    // A status label lit (lime) or dark (no colour).
    static void pintaEstado(QLabel *label, bool on);
    static bool estadoAceso(const QLabel *label);

public Q_SLOTS:
    void LeeINI() { LeeIni(); }
    bool EscribeINI() { return EscribeIni(); }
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
    void ponIndicador(int k, bool on) override;
    void ponSaida(int j, bool on) override;
    void PasosConexion() override;
};
