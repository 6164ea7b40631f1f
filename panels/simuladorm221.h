#pragma once
// The trainer panel of the simulated Schneider M221: 24 inputs that are memory bits
// %M<IB> .. %M<IB+23>, written as coils, 16 outputs read back as the coils from QB, two
// analog inputs and two analog outputs as holding registers from IW and QW, on the free L/H
// range. Its analog words travel in the digital arrays of the I/O image, after the digital
// bytes. The connect accepts the addresses when the coil areas lie at least 24 apart and the
// register areas at least 2 apart, in either direction.
#include "trainerpanel.h"

class TplRectShape;

class Tfrm_simuladorm221 : public TrainerPanel {
    Q_OBJECT
public:
    Tfrm_simuladorm221(QWidget *owner, ImaxeES &io);

    static EstadoPanel &estadoFamilia();

    // |QB − IB| ≥ 24 and |QW − IW| ≥ 2 (signed).
    static bool marcasCorrectas(int ib, int qb, int iw, int qw);

public Q_SLOTS:
    void AjustaLabelsIB();
    void SpinIBChange() { AjustaLabelsIB(); }
    bool CompruebaMarcas() const;

protected:
    void ajustaLabels() override { AjustaLabelsIB(); }
    void retranslateFamilia() override;
    QString erroEnderezos() const override;
    void ponIndicador(int k, bool on) override;
    void ponSaida(int j, bool on) override;
    void leSaidas(std::span<uint8_t> saidas, std::span<uint16_t> palabras) override;
    void escribeEntradas(std::span<const uint8_t> entradas, std::span<const uint16_t> analoxicas) override;
    void EscribeImaxeConexion() override;
};
