#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

#include "app/base/ArquivoDoRegistroCTe.h"
#include "app/base/ComponentesFiscais.h"
#include "app/base/FinanceiroCTe.h"
#include "app/base/Prompter.h"
#include "app/base/RotinasGerais.h"
#include "app/base/ServicoChaveCTe.h"
#include "app/base/SessaoFiscal.h"
#include "app/base/TarefaFiscal.h"
#include "app/cte/nota.h"
#include "app/cte/registro/InutilizacaoCTe.h"
#include "app/dados/EnviosCTe.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTeWebServices_distribuicao.h"
#include "fiscal/xml/ROZuException.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

// The fiscal service buttons of the settings tab. The questions are asked on the GUI thread, the service runs on
// the fiscal runner, and the replies are shown when it is back; a service's failure ends in the error box, with
// the reply memos as they were. Every request goes to the environment the tab shows at the click.

namespace {

constexpr const char* FiltroCTe =
    "Arquivos CTe (*-CTe.XML)|*-CTe.XML|Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*";

// Lines added as a list of lines is: an empty memo has none, so a first empty line stays a line of its own.
void Linhas(QPlainTextEdit* Memo, std::initializer_list<std::string> Textos) {
    QStringList linhas;
    for (const std::string& t : Textos) linhas << QString::fromStdString(t);
    QTextCursor cursor(Memo->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText((Memo->document()->isEmpty() ? QString() : QStringLiteral("\n")) + linhas.join('\n'));
}

std::string Data(TDateTime Valor) { return DataHoraParaTextoSistema(Valor); }

std::optional<std::string> EscolherCTe(const std::string& Pasta) {
    return Prompter().AbrirArquivo("Selecione a CTe", Pasta, FiltroCTe, "XML");
}

void CarregarCTe(cte::TConhecimentos& Lista, const std::string& Arquivo, bool GerarXML) {
    Lista.Clear();
    if (!Lista.LoadFromFile(Arquivo, GerarXML)) throw EROZuException("Nenhum CT-e foi lido de " + Arquivo);
}

// What the authority's answer to the inutilization of Faixa (Ocupados: the records of the range as the question named
// them; Ambiente, where it went) does to them: voided (102, or 682 for a range an earlier request voided), the range
// is recorded at once (RegistrarInutilizacaoCTe), its records are read again and marked "Inutilizada" one by one
// (MarcarInutilizadosCTe), the marked ones then lose their finance (ApagarFinanceiroDosInutilizadosCTe), and the clerk
// is told the answer and each record, also one that changed since the question or that another station held, with what
// went of its finance and what stayed; refused as a number in use while a record of the
// range is pending, the first pending one's key is asked about again, as "GERAR CTE" asks it. Any other refusal is
// shown as the authority's other refusals are.
void ConcluirInutilizacao(Tfrmnota& J, const TFaixaInutilizacaoCTe& Faixa,
                          const std::vector<TNumeroOcupadoCTe>& Ocupados, TpcnTipoAmbiente Ambiente) {
    const cte::TCTeInutilizacao& i = J.ROZuCTe1().WebServices().Inutilizacao();
    const std::string estado = ServicoNoAmbiente(AutoridadeDoEstadoCTe(i.cUF()), Ambiente, true);
    const std::string resposta =
        std::to_string(i.cStat()) + " - " + i.xMotivo() + (i.Protocolo().empty() ? "" : ", protocolo " + i.Protocolo());
    if (NumeroJaUtilizado(i.cStat())) {
        const auto pendente = std::find_if(Ocupados.begin(), Ocupados.end(),
                                           [](const TNumeroOcupadoCTe& o) { return o.Envio.has_value(); });
        // Without a pending send, a refusal is shown as the authority's other refusals are.
        if (pendente == Ocupados.end()) throw EROZuException(i.Msg);
        Prompter().Mensagem(estado + ", recusou a inutilização (" + resposta + "): o número está em uso lá, e o CT-e " +
                            pendente->Numero + " continua como enviado com a chave " + pendente->Envio->Chave +
                            ". Essa chave é consultada de novo agora, e nada é enviado.");
        J.ConsultarEnvioDoRegistro(pendente->Registro, pendente->Numero);
        return;
    }
    if (!FaixaInutilizada(i.cStat())) return;
    TConexaoBanco& conexao = J.Modulo().zconection_talvi;
    std::vector<TNumeroOcupadoCTe> daFaixa;
    try {
        daFaixa = RegistrarInutilizacaoCTe(
            conexao, Faixa, {Faixa.Modelo, Faixa.Serie, Faixa.Inicial, Faixa.Final, Ambiente, i.Protocolo()});
    } catch (const std::exception& e) {
        throw EROZuException(estado + ", inutilizou os números (" + resposta +
                             "), e o servidor não gravou essa inutilização (" + e.what() +
                             "). Clique em Inutilizar CTE de novo com a mesma faixa: a SEFAZ responde que ela já está "
                             "inutilizada, e a inutilização é gravada.");
    }
    std::vector<TDesfechoOcupadoCTe> desfechos = MarcarInutilizadosCTe(conexao, Faixa, Ocupados, daFaixa);
    // A record being typed into keeps the typing and takes the mark as stored, so that its next save is not refused.
    MostrarColunasGravadas(J.Modulo().DataSet("tblnota"), {"Inutilizada"});
    ApagarFinanceiroDosInutilizadosCTe(conexao, desfechos);
    RelerFinanceiro(DataSetsFinanceiro(J.Modulo()));
    Prompter().Mensagem(TextoInutilizacaoGravada(estado, Faixa, resposta, desfechos));
}

// What a validation found, carried from the worker to the window.
struct TValidacao {
    bool Ok = false;
    std::string Erros, Erro, ErroCompleto, Alertas;
    TDateTime Tempo = 0;
};

}  // namespace

void Tfrmnota::MostrarRespostas(const TDFeWebService& Servico) {
    MemoResp->setPlainText(QString::fromStdString(Servico.RetWS));
    memoRespWS->setPlainText(QString::fromStdString(Servico.RetornoWS));
    ExibirXML(Servico.RetWS, WBResposta);
}

void Tfrmnota::btnStatusServClick() {
    AplicarConfiguracao();
    ExecutarTarefaFiscal(
        "Status Serviço", [this](TContextoTarefa&) { ROZuCTe1().WebServices().StatusServico().Executar(); },
        [this] {
            const cte::TCTeStatusServico& s = ROZuCTe1().WebServices().StatusServico();
            MostrarRespostas(s);
            Linhas(MemoResp,
                   {"", "Status Serviço", "tpAmb: " + TipoAmbienteToStr(s.tpAmb()), "verAplic: " + s.verAplic(),
                    "cStat: " + std::to_string(s.cStat()), "xMotivo: " + s.xMotivo(), "cUF: " + std::to_string(s.cUF()),
                    "dhRecbto: " + Data(s.dhRecbto()), "tMed: " + std::to_string(s.TMed()),
                    "dhRetorno: " + Data(s.dhRetorno()), "xObs: " + s.xObs()});
        });
}

void Tfrmnota::btnValidarRegrasNegocioClick() {
    const std::optional<std::string> arquivo = EscolherCTe(ROZuCTe1().Configuracoes().Arquivos().PathSalvar());
    if (!arquivo) return;
    auto validacao = std::make_shared<TValidacao>();
    ExecutarTarefaFiscal(
        "Validar Regras de Negócio",
        [this, arquivo = *arquivo, validacao](TContextoTarefa&) {
            cte::TConhecimentos& lista = ROZuCTe1().Conhecimentos();
            CarregarCTe(lista, arquivo, false);
            const TDateTime inicio = Now();
            validacao->Ok = lista.ValidarRegrasdeNegocios(validacao->Erros);
            validacao->Tempo = Now() - inicio;
        },
        [this, validacao] {
            const std::string tempo = "Tempo: " + FormatDateTime("hh:nn:ss:zzz", validacao->Tempo);
            if (validacao->Ok) {
                Prompter().Mensagem("Tudo OK\n" + tempo);
                return;
            }
            Linhas(MemoDados, {"Erro: " + validacao->Erros});
            Prompter().Mensagem("Erros encontrados\n" + tempo);
        });
}

// The schema errors go to MemoDados only, in the short alert form, which stays set for later operations.
void Tfrmnota::btnValidarXMLClick() {
    cte::TGeralConfCTe& geral = ROZuCTe1().Configuracoes().Geral();
    geral.ExibirErroSchema = false;
    geral.SetFormatoAlerta("Campo:%DESCRICAO% - %MSG%");
    const std::optional<std::string> arquivo = EscolherCTe(ROZuCTe1().Configuracoes().Arquivos().PathSalvar());
    if (!arquivo) return;
    auto validacao = std::make_shared<TValidacao>();
    ExecutarTarefaFiscal(
        "Validar XML",
        [this, arquivo = *arquivo, validacao](TContextoTarefa&) {
            cte::TConhecimentos& lista = ROZuCTe1().Conhecimentos();
            CarregarCTe(lista, arquivo, true);
            try {
                lista.Validar();
                validacao->Ok = true;
                validacao->Alertas = lista.Items(0).Alertas();
            } catch (const VIVOvOVaRuruvizir& e) {
                validacao->Erros = e.what();
                validacao->Erro = lista.Items(0).ErroValidacao();
                validacao->ErroCompleto = lista.Items(0).ErroValidacaoCompleto();
            }
        },
        [this, validacao] {
            if (!validacao->Ok) {
                Linhas(MemoDados, {"Exception: " + validacao->Erros, "Erro: " + validacao->Erro,
                                   "Erro Completo: " + validacao->ErroCompleto});
                return;
            }
            if (!validacao->Alertas.empty()) Linhas(MemoDados, {"Alertas: " + validacao->Alertas});
            Prompter().Mensagem("Conhecimento de Transporte Eletrônico Valido");
        });
}

// Every record holding a number of the range (pending, authorized, or saved and unsent) is named first; the range is
// decided again from what the server holds after the clerk's answer. What the authority answers is then told and
// done (ConcluirInutilizacao).
void Tfrmnota::btnInutilizarClick() {
    constexpr const char* Titulo = "WebServices Inutilização ";
    constexpr const char* Rotulos[] = {"Ano", "Modelo", "Serie", "Número Inicial", "Número Final", "Justificativa"};
    std::array<std::string, std::size(Rotulos)> respostas;
    for (size_t i = 0; i < respostas.size(); ++i) {
        const std::optional<std::string> r = Prompter().PerguntarTexto(Titulo, Rotulos[i], "");
        if (!r) return;
        respostas[i] = *r;
    }
    std::array<int, 5> numeros{};
    for (size_t i = 0; i < numeros.size(); ++i) numeros[i] = TextoParaInteiro(respostas[i]);
    const std::string cnpj = SomenteDigitos(CampoEmpresa("CNPJ"));
    const TFaixaInutilizacaoCTe faixa{cnpj, numeros[1], numeros[2], numeros[3], numeros[4]};
    const TpcnTipoAmbiente ambiente = AmbienteEscolhido();
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    const auto lerOcupados = [&] {
        std::vector<TNumeroOcupadoCTe> ocupados;
        EmLeituraTravada(conexao, [&] { ocupados = TravarNumerosOcupadosCTe(conexao, faixa); });
        return ocupados;
    };
    const std::vector<TNumeroOcupadoCTe> ocupados = lerOcupados();
    if (const std::string recusa = RecusaInutilizacaoCTe(ocupados, ambiente, EstacaoAtual(usuario)); !recusa.empty()) {
        Prompter().Mensagem(recusa);
        return;
    }
    // A voided number is never issued again: the clerk confirms the range and where it is voided.
    const auto texto = [&numeros](size_t I) { return std::to_string(numeros[I]); };
    if (!Prompter().Confirmar(AvisoInutilizacaoCTe(ocupados) + "Inutilizar na SEFAZ de " +
                              std::string(NomeAmbiente(ambiente)) + " os números " + texto(3) + " a " + texto(4) +
                              " da série " + texto(2) + " do modelo " + texto(1) + " (ano " + texto(0) +
                              ")? Um número inutilizado não pode mais ser emitido."))
        return;
    if (lerOcupados() != ocupados) {
        Prompter().Mensagem("Os CT-e dos números " + texto(3) + " a " + texto(4) + " da série " + texto(2) +
                            " mudaram no servidor enquanto a pergunta estava aberta: nada foi enviado. Clique em "
                            "Inutilizar CTE de novo.");
        return;
    }
    AplicarAmbienteEscolhido();
    ExecutarTarefaFiscal(
        "Inutilizar CTE",
        [this, cnpj, justificativa = respostas[5], n = numeros](TContextoTarefa&) {
            cte::TCTeInutilizacao& inutilizacao = ROZuCTe1().WebServices().Inutilizacao();
            inutilizacao.Clear();
            try {
                ROZuCTe1().WebServices().Inutiliza(cnpj, justificativa, n[0], n[1], n[2], n[3], n[4]);
            } catch (const EAbort&) {
                throw;
            } catch (const std::exception&) {
                // The answers the records follow are taken on the window's side; any other refusal is shown.
                if (!NumeroJaUtilizado(inutilizacao.cStat()) && !FaixaInutilizada(inutilizacao.cStat())) throw;
            }
        },
        [this, faixa, ocupados, ambiente] {
            const cte::TCTeInutilizacao& i = ROZuCTe1().WebServices().Inutilizacao();
            MostrarRespostas(i);
            Linhas(MemoResp,
                   {"", "Inutilização", "tpAmb: " + TipoAmbienteToStr(i.TpAmb()), "verAplic: " + i.verAplic(),
                    "cStat: " + std::to_string(i.cStat()), "xMotivo: " + i.xMotivo(), "cUF: " + std::to_string(i.cUF()),
                    "Ano: " + std::to_string(i.Ano), "CNPJ: " + i.CNPJ, "Modelo: " + std::to_string(i.Modelo),
                    "Serie: " + std::to_string(i.Serie), "NumeroInicial: " + std::to_string(i.NumeroInicial),
                    "NumeroFinal: " + std::to_string(i.NumeroFinal), "dhRecbto: " + Data(i.dhRecbto()),
                    "Protocolo: " + i.Protocolo()});
            ConcluirInutilizacao(*this, faixa, ocupados, ambiente);
        });
}

// A document of 11 digits or fewer goes as a CPF, a longer one as a CNPJ.
void Tfrmnota::BitBtn21Click() {
    constexpr const char* Titulo = "WebServices Consulta Cadastro ";
    const std::optional<std::string> uf = Prompter().PerguntarTexto(Titulo, "UF do Documento a ser Consultado:", "");
    if (!uf) return;
    const std::optional<std::string> documento = Prompter().PerguntarTexto(Titulo, "Documento(CPF/CNPJ)", "");
    if (!documento) return;
    AplicarAmbienteEscolhido();
    ExecutarTarefaFiscal(
        "Consultar Documentos",
        [this, uf = *uf, digitos = Trim(SomenteDigitos(*documento))](TContextoTarefa&) {
            cte::TCTeConsultaCadastro& consulta = ROZuCTe1().WebServices().ConsultaCadastro();
            consulta.SetUF(uf);
            if (digitos.size() <= 11)
                consulta.SetCPF(digitos);
            else
                consulta.SetCNPJ(digitos);
            consulta.Executar();
        },
        [this] {
            const cte::TCTeConsultaCadastro& c = ROZuCTe1().WebServices().ConsultaCadastro();
            MostrarRespostas(c);
            Linhas(MemoDados,
                   {"", "Consulta Cadastro", "versao: " + c.versao(), "verAplic: " + c.verAplic(),
                    "cStat: " + std::to_string(c.cStat()), "xMotivo: " + c.xMotivo(), "DhCons: " + Data(c.DhCons())});
        });
}

// Nothing received is stored by the window: neither the documents nor the NSU.
void Tfrmnota::BitBtn19Click() {
    constexpr const char* Titulo = "WebServices Distribuição Documentos Fiscais";
    const std::optional<std::string> uf = Prompter().PerguntarTexto(Titulo, "Código da UF do Autor", "31");
    if (!uf) return;
    const std::optional<std::string> interessado =
        Prompter().PerguntarTexto(Titulo, "CNPJ/CPF do interessado no DF-e", SomenteDigitos(CampoEmpresa("CNPJ")));
    if (!interessado) return;
    const std::optional<std::string> ultimo = Prompter().PerguntarTexto(Titulo, "Último NSU recebido pelo ator", "");
    if (!ultimo) return;
    const std::string nsu = Prompter().PerguntarTexto(Titulo, "NSU específico", "").value_or("");
    const int codigoUF = TextoParaInteiro(*uf);
    AplicarAmbienteEscolhido();
    ExecutarTarefaFiscal(
        "Distribuicao de documentos fiscais",
        [this, codigoUF, interessado = *interessado, ultimo = *ultimo, nsu](TContextoTarefa&) {
            if (!nsu.empty())
                ROZuCTe1().DistribuicaoDFePorNSU(codigoUF, interessado, nsu);
            else
                ROZuCTe1().DistribuicaoDFePorUltNSU(codigoUF, interessado, ultimo);
        },
        [this] { MostrarRespostas(ROZuCTe1().WebServices().DistribuicaoDFe()); });
}
