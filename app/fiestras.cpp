#include "fiestras.h"
#include "tiposimu.h"

#include <QtGlobal>

#include "models/aparcamiento.h"
#include "models/embotella.h"
#include "models/depositoanaloxico.h"
#include "models/dosifica.h"
#include "models/depositosimple.h"
#include "models/grafica.h"
#include "models/mezclado.h"
#include "models/neumatica.h"
#include "models/cintas.h"
#include "models/semaforo.h"
#include "models/taladro.h"
#include "models/vagoneta.h"
#include "panels/simulador.h"
#include "panels/simuladorcode.h"
#include "panels/simulador300.h"
#include "panels/simuladorlogo.h"
#include "panels/simuladoromron.h"
#include "panels/simuladorvplc.h"
#include "panels/simuladorm221.h"
#include "panels/simuladorschneider.h"

std::vector<FiestraMaqueta> fiestrasMaquetas()
{
    const auto pic = [](const char *n) { return QStringLiteral(":/pictures/launcher/%1.svg").arg(QLatin1String(n)); };
    return {
        {"Acc_Aparcamiento", "frm_aparcamiento", QT_TRANSLATE_NOOP("Tfrm_prinicipal", "&Aparcamiento"),
         QT_TRANSLATE_NOOP("Tfrm_prinicipal", "&Aparcamiento"), pic("aparcamiento"),
         [](QWidget *owner, ImaxeES &io) -> QDialog * { return new Tfrm_aparcamiento(owner, io); }},
        {"Acc_Cintas", "frm_cintas", QT_TRANSLATE_NOOP("Tfrm_prinicipal", "&Cintas transportadoras"),
         QT_TRANSLATE_NOOP("Tfrm_prinicipal", "&Cintas transportadoras"), pic("cintas"),
         [](QWidget *owner, ImaxeES &io) -> QDialog * { return new Tfrm_cintas(owner, io); }},
        {"Acc_DepositoAna", "frm_depositoanaloxico", QT_TRANSLATE_NOOP("Tfrm_prinicipal", "&Depósito analógico"),
         QT_TRANSLATE_NOOP("Tfrm_prinicipal", "&Depósito analógico"), pic("depositoanaloxico"),
         [](QWidget *owner, ImaxeES &io) -> QDialog * { return new Tfrm_depositoanaloxico(owner, io); }},
        {"Acc_DepositoSimple", "frm_depositosimple", QT_TRANSLATE_NOOP("Tfrm_prinicipal", "De&pósito simple"),
         QT_TRANSLATE_NOOP("Tfrm_prinicipal", "De&pósito simple"), pic("depositosimple"),
         [](QWidget *owner, ImaxeES &io) -> QDialog * { return new Tfrm_depositosimple(owner, io); }},
        {"Acc_Dosificador", "frm_dosifica", QT_TRANSLATE_NOOP("Tfrm_prinicipal", "Dosificad&or"),
         QT_TRANSLATE_NOOP("Tfrm_prinicipal", "Dosificador"), pic("dosifica"),
         [](QWidget *owner, ImaxeES &io) -> QDialog * { return new Tfrm_dosifica(owner, io); }},
        {"Acc_Embotelladora", "frm_embotella", QT_TRANSLATE_NOOP("Tfrm_prinicipal", "&Embotelladora"),
         QT_TRANSLATE_NOOP("Tfrm_prinicipal", "&Embotelladora"), pic("embotella"),
         [](QWidget *owner, ImaxeES &io) -> QDialog * { return new Tfrm_embotella(owner, io); }},
        {"Acc_Mecanizado", "frm_taladro", QT_TRANSLATE_NOOP("Tfrm_prinicipal", "Mecani&zado"),
         QT_TRANSLATE_NOOP("Tfrm_prinicipal", "&Mecanizado"), pic("taladro"),
         [](QWidget *owner, ImaxeES &io) -> QDialog * { return new Tfrm_taladro(owner, io); }},
        {"Acc_Neumatica", "frm_neumatica", QT_TRANSLATE_NOOP("Tfrm_prinicipal", "&Neumática"),
         QT_TRANSLATE_NOOP("Tfrm_prinicipal", "&Neumática"), pic("neumatica"),
         [](QWidget *owner, ImaxeES &io) -> QDialog * { return new Tfrm_neumatica(owner, io); }},
        {"Acc_Semaforo", "frm_semaforo", QT_TRANSLATE_NOOP("Tfrm_prinicipal", "&Semáforo"),
         QT_TRANSLATE_NOOP("Tfrm_prinicipal", "&Semáforo"), pic("semaforo"),
         [](QWidget *owner, ImaxeES &io) -> QDialog * { return new Tfrm_semaforo(owner, io); }},
        {"Acc_Mezclado", "frm_mezclado", QT_TRANSLATE_NOOP("Tfrm_prinicipal", "Sistema de &mezclado"),
         QT_TRANSLATE_NOOP("Tfrm_prinicipal", "Sistema de &mezclado"), pic("mezclado"),
         [](QWidget *owner, ImaxeES &io) -> QDialog * { return new Tfrm_mezclado(owner, io); }},
        {"Acc_Vagoneta", "frm_vagoneta", QT_TRANSLATE_NOOP("Tfrm_prinicipal", "&Vagoneta"),
         QT_TRANSLATE_NOOP("Tfrm_prinicipal", "&Vagoneta"), pic("vagoneta"),
         [](QWidget *owner, ImaxeES &io) -> QDialog * { return new Tfrm_vagoneta(owner, io); }},
    };
}

std::vector<FiestraPanel> fiestrasPaneis()
{
    return {
        {"frm_simuladorcode", [](QWidget *owner, ImaxeES &io) -> QDialog * { return new Tfrm_simuladorcode(owner, io); }}, // 0 Codesys ControlWin
        {"frm_simuladoromron", [](QWidget *owner, ImaxeES &io) -> QDialog * { return new Tfrm_simuladoromron(owner, io); }}, // 1 Omron
        {"frm_simuladorschneider", [](QWidget *owner, ImaxeES &io) -> QDialog * { return new Tfrm_simuladorschneider(owner, io); }}, // 2 Schneider
        {"frm_simuladorm221", [](QWidget *owner, ImaxeES &io) -> QDialog * { return new Tfrm_simuladorm221(owner, io); }}, // 3 Schneider M221
        {"frm_simulador", [](QWidget *owner, ImaxeES &io) -> QDialog * { return new Tfrm_simulador(owner, io); }}, // 4 S7-1200/1500
        {"frm_simulador300", [](QWidget *owner, ImaxeES &io) -> QDialog * { return new Tfrm_simulador300(owner, io); }}, // 5 S7-300
        {"frm_simuladorlogo", [](QWidget *owner, ImaxeES &io) -> QDialog * { return new Tfrm_simuladorlogo(owner, io); }}, // 6 LOGO!
        {"frm_simuladorvplc", [](QWidget *owner, ImaxeES &io) -> QDialog * { return new Tfrm_simuladorvplc(owner, io); }}, // 7 VisualPLC
    };
}

FabricaFiestra fabricaGrafica()
{
    return [](QWidget *owner, ImaxeES &io) -> QDialog * { return new Tfrm_grafica(owner, io); };
}
FabricaFiestra fabricaTipoSimu()
{
    return [](QWidget *owner, ImaxeES &io) -> QDialog * { return new Tfrm_tiposimu(owner, io, fiestrasPaneis()); };
}
