#pragma once
// The windows the launcher opens, one row each. A row without a factory is a window not
// built yet: its action stays disabled. New windows are added here and nowhere else.
#include <QString>
#include <functional>
#include <vector>

class QDialog;
class QWidget;
struct ImaxeES;

using FabricaFiestra = std::function<QDialog *(QWidget *owner, ImaxeES &io)>;

struct FiestraMaqueta {
    QString accion;    // the action's object name ("Acc_Vagoneta"); its handler adds "Execute"
    QString instancia; // the window's object name ("frm_vagoneta")
    QString textoBoton; // the launcher button's own caption
    QString textoMenu;  // the caption of the action, shown in "&Maquetas"
    QString imaxe;      // the button's 32 x 32 picture
    FabricaFiestra crea;
};

// The eleven plant windows, in the order of the launcher's buttons below "Sim&ulador".
// Captions are Spanish source texts; the launcher translates them (context "Tfrm_prinicipal").
std::vector<FiestraMaqueta> fiestrasMaquetas();

// The trainer panels by PLC family code (0..7): instance name and factory.
struct FiestraPanel {
    QString instancia;
    FabricaFiestra crea;
};
std::vector<FiestraPanel> fiestrasPaneis();

// The long-lived windows created at start-up besides the connection dialog; a null factory
// means not built yet.
FabricaFiestra fabricaGrafica();       // graph window frm_grafica
FabricaFiestra fabricaTipoSimu();      // panel chooser frm_tiposimu
