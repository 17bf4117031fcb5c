#include "app/nota.h"

// The buttons and exits of the NF-e import into the record's invoice lines. They do nothing until that feature
// defines them in its own unit and this file goes.

void Tfrmnota::BitBtn7Click() {}
void Tfrmnota::btniten2Click() {}
void Tfrmnota::BitBtn55Click() {}
void Tfrmnota::AtualizarTelefoneDestinatario() {}
void Tfrmnota::AtualizarTelefoneContato() {}
