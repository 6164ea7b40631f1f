#pragma once
// The image lists of the windows, in their order and at their size. Windows take their
// pictures from here, never from a path of their own.
#include "imagelist.h"

namespace qbox::pictures {

// Trainer panels: 0 switch open, 1 push button at rest, 2 switch closed, 3 push button actuated.
ImageList listaPul();
// Emergency mushroom: 0 released, 1 latched down.
ImageList imaxesSeta();
// Pipe valve 56 x 44: 0 closed, 1 open.
ImageList imaxesValvula();
// Small valve 24 x 21 of the bottling plant: 0 closed, 1 open.
ImageList imaxesValvulaP();
// Detectors 46 x 16: 0 open and 1 closed in one drawing, 2 open and 3 closed in the mirrored one.
ImageList listaDetectores();
// Lamp stripe of a panel key 30 x 5: 0 off, 1 lit.
ImageList listaImaxesRect();
// Trees by season: 0 spring, 1 summer, 2 autumn, 3 winter.
ImageList listaArbores();
// Pump frames 0 .. 8.
ImageList listaBomba();
// Level switches: 0 high off, 1 high on, 2 low off, 3 low on.
ImageList listaContactos();
// Thermal relay: 0 tripped, 1 normal.
ImageList listaSwitch();
// Motor frames 0 .. 11 of the bottling conveyors.
ImageList listaMotores();
// Drill: 0 .. 5 turning, 6 the chuck without a bit.
ImageList imaxesTaladro();
// Countersink: 0 .. 7 turning, 8 the chuck without a tool.
ImageList imaxesAvellanadora();
// Piece: 0 raw, 1 drilled, 2 drilled and countersunk, 3 countersunk only.
ImageList imaxesPeza();
// Pawl: 0 upright, 1 half way, 2 folded.
ImageList imaxesLeva();
// Pneumatic valves 102 x 27: 0 bistable, 1 monostable, 2 monostable drawn the other way round.
ImageList imaxesValvulasNeumatica();
// The jet under a hopper.
ImageList imgChorro();

// The three pictures of a custom picture lamp, in state order (disabled, off, on), from
// their common stem: "common/frecha_left", "common/frecha_right" (direction arrows, 40 x 10),
// "plants/semaforo/peon_vermello", "plants/semaforo/peon_verde", "plants/semaforo/ambar"
// (pedestrian and flashing lamps, 25 x 25).
QStringList lampGlyphs(const QString &stem);

} // namespace qbox::pictures
