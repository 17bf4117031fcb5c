#pragma once

// The client of the payment integrator: a local program of the state's payment infrastructure that takes request
// files from an input folder and answers with reply files, carrying the request's session number, in an output
// folder. It carries a document component's web-service calls (attached with SetIntegrador; the web-service base
// fills NomeComponente, NomeMetodo and Parametros and calls Enviar) and the card-payment (VFP-e) requests.
//
// One exchange (TComandoIntegrador::EnviaComando): the request is written as Windows-1252 under a temporary name
// and renamed to <input>/<name>-<session>.xml, so the integrator never takes half a file; the output folder is
// looked at every 100 ms for the .xml reply whose Identificador/Valor is the session, which is taken and deleted
// (replies of other sessions stay). A request the integrator has not taken after 5 seconds is deleted and written
// again under <name>-<session>-HHNNSS; the wait lasts Timeout seconds, at least 25. Everything runs on the
// caller's thread: the waits go through OnAguardar when set (else the thread sleeps) and "now" through the clock
// of DateTime.h, so tests drive both.
//
// The log (OnGravarLog, else the file ArqLOG) never shows card data or the validator key: the values of
// chaveAcessoValidador, Bin, DonoCartao, DataExpiracao and UltimosQuatroDigitos are masked. PastaBackup, when
// set, keeps a copy of every request and reply in a dated folder readable by its owner only.

#include <functional>
#include <memory>
#include <string>

#include "fiscal/dfe/IntegradorDFe.h"
#include "fiscal/nfe/integrador/ROZuIntegradorResposta.h"
#include "fiscal/nfe/integrador/pcnVFPe.h"
#include "fiscal/xml/pcnGerador.h"
#include "platform/rtl/Excecoes.h"

namespace nfe {

class EComandoIntegradorException : public EROZuException {
public:
    using EROZuException::EROZuException;
};

class EIntegradorException : public EROZuException {
public:
    using EROZuException::EROZuException;
};

class TROZuIntegrador;

using TROZuIntegradorAguardar = std::function<void(int Milissegundos)>;
using TROZuIntegradorGravarLog = std::function<void(const std::string& Linha, bool& Tratado)>;
using TROZuIntegradorNumeroSessao = std::function<void(int& NumeroSessao)>;

// The file exchange with the integrator program.
class TComandoIntegrador {
public:
    explicit TComandoIntegrador(TROZuIntegrador& AOwner);

    // Input/ and Output/ under Pasta.
    void DefinirPastaIntegrador(const std::string& Pasta);
    // Trimmed, ending in "/"; an empty text stays empty.
    const std::string& PastaInput() const { return FPastaInput; }
    void SetPastaInput(const std::string& Valor);
    const std::string& PastaOutput() const { return FPastaOutput; }
    void SetPastaOutput(const std::string& Valor);
    std::string PastaBackup;  // empty: no copies

    int Timeout = 30;          // seconds; waits shorter than 25 seconds last 25
    std::string Erro;          // the Erro group of the last reply
    bool ErroTimeout = false;  // the last wait ended without reply
    std::string Resposta;      // the last reply's whole text
    TIntegradorResposta IntegradorResposta;

    void Clear();
    // Writes Comando as the request of session numeroSessao under Nome and waits for its reply (TimeOutComando
    // seconds when above 0, else Timeout). Returns the whole reply when its code is "EE", else its retorno or
    // Resposta text (the reply itself when it has neither and no Erro). Raises EComandoIntegradorException
    // "Sem Resposta do Integrador" (ErroTimeout set) when none came; file errors of the request pass through.
    std::string EnviaComando(int numeroSessao, const std::string& Nome, const std::string& Comando,
                             int TimeOutComando = 0);

private:
    std::string CriarArquivoComando(const std::string& NomeBase, const std::string& Comando);
    std::string AguardaArqResposta(int numeroSessao);
    std::string LerArquivoResposta(const std::string& Arquivo);
    void SalvarBackup(const std::string& Nome, const std::string& Texto);
    [[noreturn]] void Falhar(const std::string& Mensagem);

    TROZuIntegrador& FOwner;
    std::string FPastaInput, FPastaOutput;
};

class TROZuIntegrador : public TIntegradorDFe {
public:
    TROZuIntegrador();
    ~TROZuIntegrador() override;

    TGerador Gerador;
    TComandoIntegrador& ComandoIntegrador() { return *FComandoIntegrador; }
    int NumeroSessao() const { return FNumeroSessao; }

    std::string ArqLOG;  // empty: no log file
    TROZuIntegradorGravarLog OnGravarLog;
    TROZuIntegradorNumeroSessao OnGetNumeroSessao;
    // Takes every wait of the exchange in place of sleeping.
    TROZuIntegradorAguardar OnAguardar;

    bool ErroTimeout() const { return FComandoIntegrador->ErroTimeout; }
    const std::string& ErroResposta() const { return FComandoIntegrador->Erro; }
    const std::string& UltimaResposta() const { return FComandoIntegrador->Resposta; }

    void Clear() override;
    // The generic request: NomeComponente, NomeMetodo and one Parametro per name=value line of Parametros.
    // Raises EIntegradorException "NomeMetodo não definido" without a method, and with the reply's Erro (or
    // "Sem resposta do Integrador") when the reply is empty.
    std::string Enviar(bool AdicionarNumeroSessao) override;
    int GerarNumeroSessao();
    std::string ConsultarNumeroSessaoIntegrador(int ANumeroSessao);

    // The VFP-e requests; the reply belongs to the caller. Exchange failures raise.
    std::unique_ptr<TRespostaPagamento> EnviarPagamento(TEnviarPagamento& Pagamento);
    std::unique_ptr<TRespostaStatusPagamento> EnviarStatusPagamento(TStatusPagamento& Status);
    std::unique_ptr<TRespostaVerificarStatusValidador> VerificarStatusValidador(TVerificarStatusValidador& Dados);
    std::unique_ptr<TRetornoRespostaFiscal> RespostaFiscal(TRespostaFiscal& Resposta);

    // The line with its secrets masked, to OnGravarLog, else appended to ArqLOG; never fails.
    void DoLog(const std::string& Linha);
    // OnAguardar, else a sleep of the calling thread.
    void Aguardar(int Milissegundos);

private:
    template <class TResposta, class TPedido>
    std::unique_ptr<TResposta> EnviarPedido(TPedido& Pedido, const char* Operacao);
    std::string GerarComando();

    std::unique_ptr<TComandoIntegrador> FComandoIntegrador;
    int FNumeroSessao = 0;
};

// Text with the values of the card data and of the validator key replaced by "****", as elements of those names
// (with attributes or without) and as Parametro Nome/Valor pairs, in markup or escaped inside another text, a
// CDATA section whole.
std::string MascararSegredosIntegrador(const std::string& Texto);

// The largest reply file read from the Output folder; a larger one is ignored, with its reason in the log.
inline constexpr size_t TamanhoMaximoRespostaIntegrador = 4 * 1024 * 1024;

}  // namespace nfe
