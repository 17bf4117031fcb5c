// The manifestation event and the download by key. The component works on the runner's worker; the table and
// "Respostas" are touched on the GUI thread only. A reply's columns are written with one UPDATE on the rows of the
// key, since the table has no primary key and the grid may have moved while the authority answered.

#include "app/mdfe/ManifestOperacoes.h"

#include <exception>
#include <filesystem>
#include <memory>

#include "app/base/ListasArquivos.h"
#include "app/base/Prompter.h"
#include "app/base/RespostaSefazNaoGravada.h"
#include "app/base/TarefaFiscal.h"
#include "app/base/TextoQt.h"
#include "fiscal/dfe/RespostaGuardada.h"
#include "fiscal/dfe/pcnRetDistDFeInt.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/ROZuNFeWebServices_distribuicao.h"
#include "fiscal/nfe/ROZuNFeWebServices_evento.h"
#include "fiscal/nfe/pcnRetEnvEventoNFe.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr const char* Confirmada = "Confirmacao da Operacao";
constexpr int OrgaoNacional = 91;
constexpr int TamanhoChave = 44;

struct TOperacao {
    const char* Texto;
    TpcnTpEvento Tipo;
};
constexpr TOperacao Operacoes[] = {
    {"Cancelamento", teCancelamento},
    {"Confirmação", teManifDestConfirmacao},
    {"Conhecimento", teManifDestCiencia},
    {"Desconhecimento", teManifDestDesconhecimento},
    {"Não Realizado", teManifDestOperNaoRealizada},
};

// Registered, linked to the NF-e or not, or a cancellation out of term.
bool Registrado(int cStat) { return cStat == 135 || cStat == 136 || cStat == 155; }

// The component's event list emptied and given the one event to send.
void PrepararEvento(nfe::TROZuNFe& Componente, const std::string& Chave, const std::string& Autor, TpcnTpEvento Tipo,
                    const std::string& Justificativa) {
    Componente.EventoNFe().Evento.Clear();
    nfe::TInfEvento& e = Componente.EventoNFe().Evento.New().InfEvento;
    e.SetcOrgao(OrgaoNacional);
    e.chNFe = Chave;
    e.CNPJ = Autor;
    e.dhEvento = Now();
    e.tpEvento = Tipo;
    e.nSeqEvento = 1;  // as the component sends it: the file kept of an earlier send is named by it
    e.detEvento.xJust = Justificativa;
}

// The registration of the one event queued: the processed event an earlier send left on disk, when it holds one,
// else the authority's reply to sending it now under lot Lote. Runs on the worker.
struct TRegistroEvento {
    nfe::TRetInfEvento Registro;
    bool Guardado = false;  // taken from the file kept, nothing sent
};
TRegistroEvento RegistrarEvento(nfe::TROZuNFe& Componente, int64_t Lote) {
    const nfe::TInfEvento& e = Componente.EventoNFe().Evento.Items(0).InfEvento;
    const TRespostaEsperada evento{e.chNFe, Componente.Configuracoes().WebServices().Ambiente, e.TipoEvento(),
                                   e.nSeqEvento};
    const std::string arquivo =
        CaminhoComBarra(Componente.Configuracoes().Arquivos().GetPathEvento(e.tpEvento, e.CNPJ, e.detEvento.IE)) +
        NomeEventoProcessado(evento, "-procEventoNFe.xml");
    if (const auto guardado = RespostaGuardadaSobONome(arquivo, evento)) {
        nfe::TRetEventoNFe lido;
        lido.Leitor.Arquivo = LerArquivoBytes(guardado->Arquivo);
        if (lido.LerXml() && lido.retEvento.Count() > 0 && lido.retEvento[0].RetInfEvento.nProt == guardado->nProt)
            return {lido.retEvento[0].RetInfEvento, true};
    }
    Componente.EnviarEvento(Lote);
    const auto& retornos = Componente.WebServices().EnvEvento().EventoRetorno().retEvento;
    if (retornos.Count() == 0) throw EROZuException("A SEFAZ não devolveu o resultado do evento.");
    return {retornos[0].RetInfEvento, false};
}

// The registration of the event, written into the rows of the key (with the protocol when ComProtocolo). Returns
// the event text registered; empty when the event was rejected, which is told and changes no row. The rows not
// written, the clerk is told that the authority registered the event and that Botao finishes the recording.
std::string GravarResposta(const TMesaManifestacao& Mesa, const std::string& Chave, const TRegistroEvento& Evento,
                           bool ComProtocolo, const std::string& Botao) {
    const nfe::TRetInfEvento& r = Evento.Registro;
    if (!Registrado(r.cStat)) {
        Mesa.Responder("Evento não registrado: " + std::to_string(r.cStat) + " - " + r.xMotivo);
        return {};
    }
    Mesa.Responder(r.xEvento);
    if (Evento.Guardado) Mesa.Responder("Evento já registrado na SEFAZ, protocolo " + r.nProt + ": nada foi enviado.");
    Mesa.Progresso(50);
    try {
        TConexaoBanco& conexao = Mesa.Tabela.Conexao();
        const auto linhas =
            conexao.Consultar("SELECT COUNT(*) FROM `manifestacao` WHERE `Chave_acesso` = ?", {Q(Chave)});
        if (linhas.empty() || linhas[0][0].toLongLong() == 0) {
            Mesa.Responder("Nenhuma nota da lista tem a chave " + Chave + ".");
            return r.xEvento;
        }
        std::vector<QVariant> valores = {
            Q(r.xEvento), Q(TpEventoToStr(r.tpEvento)), Q(std::to_string(r.nSeqEvento)),
            Q(r.xMotivo), Q(std::to_string(r.cOrgao)),  Q(DataHoraParaTextoSistema(r.dhRegEvento))};
        if (ComProtocolo) valores.push_back(Q(r.nProt));
        valores.push_back(Q(Chave));
        conexao.Executar(
            "UPDATE `manifestacao` SET `Situacao_Manifest` = ?, `Tpevento` = ?, `Nseqevento` = ?, `Xmotivo` = ?, "
            "`Xorgao` = ?, `Dhregevento` = ?" +
                std::string(ComProtocolo ? ", `Protocolo` = ?" : "") + " WHERE `Chave_acesso` = ?",
            valores);
    } catch (const std::exception&) {
        throw EROZuException(TextoRespostaNaoGravada(
            "O evento \"" + r.xEvento + "\" da NF-e " + Chave + " foi registrado na SEFAZ", r.nProt, Botao));
    }
    Mesa.Progresso(100);
    return r.xEvento;
}

// Shows the table's rows anew, whatever filter it had.
void Reabrir(TDataSet& Tabela) {
    Tabela.Close();
    Tabela.SetFilter(TFiltroRegistro{});
    Tabela.SetFiltered(false);
    Tabela.Open();
}

// The runner's completion: the worker's failure shown, else the step run.
void Concluir(std::exception_ptr Erro, const std::function<void()>& Passo) {
    ExecutarMostrandoErro([&] {
        if (Erro) std::rethrow_exception(Erro);
        Passo();
    });
}

// One download by key: the row's values as they stood when it started.
struct TDownload {
    TMesaManifestacao Mesa;
    std::string Chave, Razao, Situacao, Autor;

    void Executar(TContextoTarefa& C) {
        try {
            Baixar(C);
        } catch (...) {
            ApagarRespostasDistribuicao(Mesa.PastaEmpresa);
            throw;
        }
        ApagarRespostasDistribuicao(Mesa.PastaEmpresa);
    }

    void Responder(TContextoTarefa& C, const std::string& Linha) {
        C.NaJanela([&] { Mesa.Responder(Linha); });
    }

    void Baixar(TContextoTarefa& C) {
        nfe::TROZuNFe& componente = Mesa.Componente;
        if (Situacao.empty()) {
            PrepararEvento(componente, Chave, Autor, teManifDestConfirmacao, "Justificativa :Confirmação");
            const TRegistroEvento evento = RegistrarEvento(componente, 1);
            C.NaJanela([&] {
                Situacao = GravarResposta(Mesa, Chave, evento, false, "DOWLOAD NFE POR CHAVE");
                if (Situacao == Confirmada) Mesa.Responder("nfe reconhecida como  Confirmacao da Operacao");
            });
        }
        if (Situacao != Confirmada) return;
        componente.EventoNFe().Evento.Clear();
        Responder(C, "Confirmacao da Operacao, procurando xml da nf");
        const std::string pasta = PastaDownloads(Mesa.PastaEmpresa);
        std::error_code ec;
        std::filesystem::create_directories(pasta, ec);
        if (ec) throw EROZuException("Não foi possível criar a pasta " + pasta + ".");
        componente.DistribuicaoDFePorChaveNFe(Mesa.Codest, Autor, Chave);
        Responder(C, " buscando dentro do DistribuicaoDFe");
        const TRetDistDFeInt& retorno = componente.WebServices().DistribuicaoDFe().retDistDFeInt();
        if (retorno.cStat != 138) {
            Responder(C, retorno.xMotivo);
            return;
        }
        for (int i = 0; i < retorno.docZip.Count(); ++i) {
            Responder(C, "Encontrou DistribuicaoDFe " + std::to_string(i));
            try {
                const std::string nome = std::to_string(i) + " " + NomeArquivoSeguro(Razao) + " " + Chave + "-nfe.xml";
                GravarArquivoTexto(pasta + nome, retorno.docZip[i].XML);
            } catch (const std::exception&) {
                Responder(C, "Ocorreu um erro buscando xml");
                return;
            }
        }
    }
};

}  // namespace

TpcnTpEvento TipoDaOperacao(const std::string& Texto) {
    for (const TOperacao& o : Operacoes)
        if (Texto == o.Texto) return o.Tipo;
    return teNaoMapeado;
}

void ProcessarAtual(const TMesaManifestacao& Mesa) {
    ExecutarMostrandoErro([&] {
        if (!ExecutorLivre(&Mesa.Executor)) return;
        Mesa.Progresso(10);
        const auto digitada = Prompter().PerguntarTexto("Confirmar Operacao", "CHAVE DE ACESSO", Mesa.ChaveAtual);
        if (!digitada) return;
        const auto controle = Prompter().PerguntarTexto("Confirmação da Operação", "Controle", "1");
        if (!controle) return;
        const auto autor = Prompter().PerguntarTexto("Documento", "CNPJ/cpf", SomenteDigitos(Mesa.Cnpj));
        if (!autor) return;
        const int lote = TextoParaInteiro(Trim(*controle));
        const std::string chave = Trim(SomenteDigitos(*digitada));
        Mesa.Tabela.CheckBrowseMode();
        Mesa.Progresso(30);
        PrepararEvento(Mesa.Componente, chave, Trim(*autor), TipoDaOperacao(Mesa.Operacao),
                       "Justificativa :" + Mesa.Operacao);
        Mesa.Progresso(40);
        auto mesa = std::make_shared<TMesaManifestacao>(Mesa);
        auto evento = std::make_shared<TRegistroEvento>();
        IniciarOuAvisar(
            Mesa.Executor,
            [mesa, lote, evento](TContextoTarefa&) { *evento = RegistrarEvento(mesa->Componente, lote); },
            [mesa, chave, evento](std::exception_ptr Erro) {
                Concluir(Erro, [&] {
                    if (GravarResposta(*mesa, chave, *evento, true, "Processar Atual").empty()) return;
                    Reabrir(mesa->Tabela);
                });
            });
    });
}

void BaixarPorChave(const TMesaManifestacao& Mesa) {
    ExecutarMostrandoErro([&] {
        if (!ExecutorLivre(&Mesa.Executor)) return;
        TDataSet& tabela = Mesa.Tabela;
        tabela.CheckBrowseMode();
        if (!tabela.Active() || tabela.IsEmpty()) throw EROZuException("Nenhuma nota selecionada na lista.");
        const std::string guardada = tabela.FieldByName("Chave_acesso").AsString();
        const std::string chave = Trim(SomenteDigitos(guardada));
        if (chave.size() != TamanhoChave)
            throw EROZuException("Chave de acesso inválida: \"" + guardada + "\". A chave tem 44 dígitos.");
        auto download = std::make_shared<TDownload>(TDownload{Mesa, chave, tabela.FieldByName("Razao").AsString(),
                                                              tabela.FieldByName("Situacao_Manifest").AsString(),
                                                              SomenteDigitos(Mesa.Cnpj)});
        Mesa.Componente.Configuracoes().Arquivos().SetPathSalvar(Mesa.PastaEmpresa);
        IniciarOuAvisar(
            Mesa.Executor, [download](TContextoTarefa& C) { download->Executar(C); },
            [download](std::exception_ptr Erro) { Concluir(Erro, [&] { download->Mesa.Tabela.Refresh(); }); });
    });
}

void ApagarRespostasDistribuicao(const std::string& Pasta) {
    for (const char* mascara : {"*-dist-dfe.xml", "*-dist-dfe-soap.xml"})
        for (const std::string& nome : ArquivosDaPasta(Pasta, mascara, true)) {
            std::error_code ec;
            std::filesystem::remove(CaminhoComBarra(Pasta) + nome, ec);
        }
}

std::string PastaDownloads(const std::string& PastaEmpresa) { return PastaNaPasta(PastaEmpresa, "downloadsxmls"); }
