#pragma once

#include <string>
#include <vector>

class QWidget;
class TROZuCEP;
struct TSessaoFiscal;

// What the registry windows share about their neighbours.

// The zip-code lookup as the registries use it: Republica Virtual with the IBGE search on, its host named in the
// section "Enderecos" of the settings file ArquivoConfiguracao.
void ConfigurarCepCadastro(TROZuCEP& Cep, std::string ArquivoConfiguracao);

// "Endereço por Cep": asks the zip code ("Informe um Cep valido" when none is given) and looks it up off the
// window's thread with a progress line and a cancel, trusting ArquivosCA too. True when addresses came for the
// window to apply; false when nothing was asked or the clerk cancelled. A failure of the lookup is raised.
bool BuscarEnderecoPorCep(QWidget* Janela, TROZuCEP& Cep, const std::vector<std::string>& ArquivosCA);

// Shows the window of that class the main window made at start (else one made now, owned by Chamador), telling
// it Modo first when it takes a mode (JanelaComModo.h) and Modo is not empty. Returns the window shown.
QWidget* MostrarVizinha(const TSessaoFiscal& Sessao, QWidget* Chamador, const char* Classe, const char* Titulo,
                        const std::string& Modo);
