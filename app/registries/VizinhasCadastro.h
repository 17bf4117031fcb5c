#pragma once

#include <string>

class QWidget;
class TROZuCEP;
struct TSessaoFiscal;

// What the registry windows share about their neighbours.

// The zip-code lookup as the registries use it: Republica Virtual with the IBGE search on, its host named in the
// section "Enderecos" of the settings file ArquivoConfiguracao.
void ConfigurarCepCadastro(TROZuCEP& Cep, std::string ArquivoConfiguracao);

// Shows the window of that class the main window made at start (else one made now, owned by Chamador), telling
// it Modo first when it takes a mode (JanelaComModo.h) and Modo is not empty. Returns the window shown.
QWidget* MostrarVizinha(const TSessaoFiscal& Sessao, QWidget* Chamador, const char* Classe, const char* Titulo,
                        const std::string& Modo);
