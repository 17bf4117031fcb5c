#pragma once

class ELinhaExcluida;

// The refusal of a save whose record was deleted at another station, as the clerk meets it: its sentence, with the
// choice of what was typed in it. "Incluir como novo cliente" ("… nova transportadora") begins a new record holding
// it in the dataset, shown by the windows bound to it, for the clerk to check and save with the window's own
// "Gravar"; "Descartar" drops it. A record of no kind to copy (TNomeRegistro::Especie empty) is only refused. Never
// throws: a failure of the new record is shown as the guard shows one.
void OferecerDigitado(const ELinhaExcluida& Recusa);
