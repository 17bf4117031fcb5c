#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/base/PastasEmpresa.h"
#include "fiscal/xml/pcnConversao.h"

class QWidget;
class TExecutorFiscal;
struct TAjustesFiscaisJanela;
class Tfrmmodule;
struct TEdicaoCte;
struct TSeletoresCte;
namespace cte {
class TROZuCTe;
}
namespace nfe {
class TNotasFiscais;
class TROZuNFe;
}  // namespace nfe

// What a window opened from the main window needs of the running session: the main window that owns it, the data
// module, the CT-e component, the fiscal task runner, the CT-e editor's pickers (into which the window families put
// their roles) and the program's settings file. Every reference is to an object that outlives such windows.
struct TSessaoFiscal {
    QWidget& Janela;
    Tfrmmodule& Modulo;
    cte::TROZuCTe& CTe;
    TExecutorFiscal& Executor;
    TSeletoresCte& Seletores;
    std::string ArquivoConfiguracao;
    // The main window's shell: the window of that class it made at start-up (null for none), and the window a
    // launch button of that caption opens, opened as the button does (null for none).
    std::function<QWidget*(const std::string& Classe)> JanelaIniciada = {};
    std::function<QWidget*(const std::string& Botao)> Lancar = {};
    // The main window's NF-e list, which the windows' NF-e imports read their files into (null for none).
    nfe::TNotasFiscais* NotasFiscais = nullptr;
    // The main window's fiscal and mail settings as they stand now (null for none).
    std::function<TAjustesFiscaisJanela()> AjustesFiscais = {};
    // The main window's NF-e component: its certificate facade and its registry query (null for none).
    nfe::TROZuNFe* NFe = nullptr;
    // The CT-e the main window's editor holds (SeletoresCte.h; null for none).
    std::function<TEdicaoCte()> Edicao = {};
    // The window a launch button of that caption opens, made as the button makes it but not shown (null for none).
    std::function<QWidget*(const std::string& Botao)> JanelaDoBotao = {};
    // The environment the main window's settings choose now, which its next issue applies (null for none).
    std::function<TpcnTipoAmbiente()> AmbienteEscolhido = {};
    // This station as a mark of a CT-e being sent names it (EnviosCTe.h; null for none: empty).
    std::function<std::string()> Estacao = {};

    // The folders of the company open in the data module (tblempresa's Nome); ENomeEmpresaInvalido for a name
    // that cannot be a folder.
    TPastasEmpresa Pastas() const;
    // The environment the station's documents are issued in, where an answer kept on disk counts: the one the
    // settings choose now (AmbienteEscolhido), else the CT-e component's as last applied.
    TpcnTipoAmbiente Ambiente() const;
};

// An environment as the clerk reads it: "produção", "homologação".
const char* NomeAmbiente(TpcnTipoAmbiente Ambiente);

// The session of a main window, for the windows the registry makes (JanelasVizinhas.h), which receive only their
// owner: the main window ties it to itself when it is made, and it goes with the window.
void LigarSessaoJanela(QWidget& Janela, std::function<TSessaoFiscal()> Sessao);
// The session tied to Janela or to the nearest of its owners; raises EROZuException when none is.
TSessaoFiscal SessaoDaJanela(const QWidget* Janela);
// The session of the first top-level window tied to one: the main window's, for work that starts without a
// window of its own; none before a main window exists.
std::optional<TSessaoFiscal> SessaoPrincipal();
// For a lock a window leaves on the data module's datasets, which outlive it: the environment of Janela's session
// (TSessaoFiscal::Ambiente) while Janela lives, then the main window's; raises EROZuException when neither is open.
std::function<TpcnTipoAmbiente()> AmbienteDaJanela(const QWidget& Janela);
