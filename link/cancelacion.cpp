#include "cancelacion.h"

namespace {
thread_local const Cancelacion *actualDoFio = nullptr;
}

const Cancelacion *Cancelacion::actual() { return actualDoFio; }

Cancelacion::Ambito::Ambito(const Cancelacion &c) : antes_(actualDoFio) { actualDoFio = &c; }

Cancelacion::Ambito::~Ambito() { actualDoFio = antes_; }
