#pragma once
// The panel chooser: with no link made yet, the user picks a PLC family and gets its trainer
// panel to set up and look at (a panel refuses to connect without a link). Created once at
// start-up, it keeps its choice from one opening to the next.
#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

#include "fiestras.h"

class QPushButton;
class TRadioGroup;

class Tfrm_tiposimu : public QDialog {
    Q_OBJECT
public:
    // paneis: the panels by family code, as the launcher's panel table gives them.
    Tfrm_tiposimu(QWidget *owner, ImaxeES &io, std::vector<FiestraPanel> paneis);

    // The family picked in "Modelo", -1 while none is.
    int ItemIndex() const;
    void setItemIndex(int index);

    // Where the chooser shows on a screen: its top 799 px and its left 519 px above the
    // screen's bottom and right edges, kept inside the screen where the screen is small.
    static QPoint posicion(const QRect &screen, const QSize &size);

public Q_SLOTS:
    void Btn_AceptarClick();
    void Btn_CancelarClick();

protected:
    void showEvent(QShowEvent *e) override; // FormShow
    void changeEvent(QEvent *e) override;

private:
    void retranslateUi();

    ImaxeES &io_;
    std::vector<FiestraPanel> paneis_;
    TRadioGroup *Rg_Simulador;
    QPushButton *Btn_Aceptar, *Btn_Cancelar;
};
