#pragma once

class QWidget;
class Tfrmmodule;

// The client registry opened from a client picker: shown over the picker (MostrarCadastroSobre), where it takes
// input even while the picker is modal; once it closes, the data module's client list query1 reads every client
// again and stands on the client the registry stands on, the one just registered, for the picker to show it.
// Raises what the session or the database raise.
void CadastrarClientes(QWidget* Seletor, Tfrmmodule& Modulo);
