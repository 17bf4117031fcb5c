/*
 * Sets up a zip-code lookup, runs it for a code the clerk types, and brings a neighbouring window
 * to the front. ConfigurarCepCadastro has to run first, since it gives the lookup its service and
 * its source of host addresses. BuscarEnderecoPorCep then adds the authority files and starts the
 * search.
 */
#include "app/registries/VizinhasCadastro.h"

#include <QWidget>

#include "app/base/ConsultaCancelavel.h"
#include "app/base/JanelaComModo.h"
#include "app/base/JanelaNaFrente.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/PortaisConsulta.h"
#include "app/base/Prompter.h"
#include "app/base/SessaoFiscal.h"
#include "fiscal/lookup/ROZuCEP.h"

void ConfigurarCepCadastro(TROZuCEP& Cep, std::string ArquivoConfiguracao) {
    Cep.SetWebService(wsRepublicaVirtual);
    Cep.PesquisarIBGE = true;
    // The lambda holds its own copy of the file name, because it is called after this function has
    // returned.
    Cep.FonteEnderecos = [arquivo = std::move(ArquivoConfiguracao)](const std::string& Chave) {
        return EnderecoConfigurado(Chave, arquivo);
    };
}

bool BuscarEnderecoPorCep(QWidget* Janela, TROZuCEP& Cep, const std::vector<std::string>& ArquivosCA) {
    const std::string cep = Prompter().PerguntarTexto("Cep", "Formato 00000000", "").value_or("");
    if (cep.empty()) {
        Prompter().Mensagem("Informe um Cep valido");
        return false;
    }
    Cep.ArquivosCA = ArquivosCA;
    return ConsultarCancelavel(Janela, "Consultando o Cep " + cep + "...", [&] { Cep.BuscarPorCEP(cep); });
}

QWidget* MostrarVizinha(const TSessaoFiscal& Sessao, QWidget* Chamador, const char* Classe, const char* Titulo,
                        const std::string& Modo) {
    QWidget* janela = Sessao.JanelaIniciada ? Sessao.JanelaIniciada(Classe) : nullptr;
    if (!janela) {
        janela = CriarJanela(Classe, Titulo, Chamador);
        janela->setWindowFlag(Qt::Window);
    }
    // A window that takes no mode fails the cast and is shown as it is.
    if (auto* comModo = dynamic_cast<TJanelaComModo*>(janela); comModo && !Modo.empty()) comModo->DefinirModo(Modo);
    MostrarNaFrente(janela);
    return janela;
}
