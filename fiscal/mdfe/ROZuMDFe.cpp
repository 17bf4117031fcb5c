/*
 * Runs the manifest operations as short sequences over the manifest list and the web services. An
 * operation fills a service object's inputs, runs it and reports a refusal through GerarException,
 * which may return when the failure is handled, so a return value of false follows it. Service
 * objects keep their inputs and replies between calls, so old values must be cleared or
 * overwritten before a new run. Printing is optional and goes through a linked component that this
 * class does not own.
 */
#include "fiscal/mdfe/ROZuMDFe.h"

#include "fiscal/dfe/EventoDoDocumento.h"
#include "fiscal/dfe/ROZuDFeLigacao.h"
#include "fiscal/mdfe/ROZuMDFeDAMDFeClass.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_consulta.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_distribuicao.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_recepcao.h"

namespace mdfe {

// Both members receive the component while FDAMDFE and FStatus are still uninitialised, since
// those are declared later; their constructors must not read either.
TROZuMDFe::TROZuMDFe() : FManifestos(*this), FWebServices(*this) {}

TROZuMDFe::~TROZuMDFe() = default;

std::unique_ptr<TConfiguracoes> TROZuMDFe::InstanciarConfiguracoes() {
    // Configuracoes() downcasts with an unchecked static_cast, so the object built here must be a
    // TConfiguracoesMDFe or derive from it.
    return std::make_unique<TConfiguracoesMDFe>(this);
}

void TROZuMDFe::SetDAMDFE(TROZuMDFeDAMDFeClass* AValue) {
    // The two lambdas read and set the other side's back-reference, which lets the shared helper
    // keep both pointers in step.
    TrocarLigacao(
        *this, FDAMDFE, AValue, [](TROZuMDFeDAMDFeClass& D) { return D.ROZuMDFe(); },
        [](TROZuMDFeDAMDFeClass& D, TROZuMDFe* M) { D.SetROZuMDFe(M); });
}

TROZuMDFeDAMDFeClass& TROZuMDFe::DAMDFEAssociado() const {
    if (!FDAMDFE) throw EROZuMDFeException("Componente DAMDFE não associado.");
    return *FDAMDFE;
}

void TROZuMDFe::Notification(TROZuComponent* AComponent, TOperation Operation) {
    TROZuDFe::Notification(AComponent, Operation);
    // Without this step FDAMDFE would dangle once the printing component is destroyed.
    SoltarSeRemovido(FDAMDFE, AComponent, Operation);
}

void TROZuMDFe::SetStatus(TStatusROZuMDFe stNewStatus) { MudarStatus(FStatus, stNewStatus); }

bool TROZuMDFe::Enviar(int64_t ALote, bool Imprimir, bool ASincrono) {
    return Enviar(std::to_string(ALote), Imprimir, ASincrono);
}

bool TROZuMDFe::Enviar(const std::string& ALote, bool Imprimir, bool ASincrono) {
    // Clearing comes before the checks, so even a refused call leaves no reply from an earlier
    // send behind.
    FWebServices.Enviar().Clear();
    FWebServices.Retorno().Clear();

    const int quantidade = FManifestos.Count();
    if (quantidade == 0) {
        GerarException("ERRO: Nenhum MDF-e adicionado ao Lote");
        return false;
    }
    if (quantidade > 1) {
        GerarException("ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: " +
                       std::to_string(quantidade));
        return false;
    }

    // Signing comes first so that validation sees the signed document.
    FManifestos.Assinar();
    FManifestos.Validar();

    const bool resultado = FWebServices.Envia(ALote, ASincrono);
    // Printing does not depend on resultado: the manifest's own Confirmado() decides.
    if (FDAMDFE && Imprimir)
        for (Manifesto& documento : FManifestos)
            if (documento.Confirmado()) documento.Imprimir();
    return resultado;
}

bool TROZuMDFe::Consultar(const std::string& AChave, bool AExtrairEventos) {
    TMDFeConsulta& consulta = FWebServices.Consulta();
    // The shared routine does the looping; the first lambda loads a key into the consult service,
    // the second runs the consult for one key.
    return ConsultarDocumentos(
        *this, FManifestos, consulta, AChave, AExtrairEventos, "ERRO: Nenhum MDF-e ou Chave Informada!",
        [&consulta](const std::string& Chave) { consulta.SetMDFeChave(Chave); },
        [this](const std::string& Chave) { return ConsultarChave(Chave); });
}

bool TROZuMDFe::ConsultarMDFeNaoEnc(const std::string& ACNPJCPF) { return FWebServices.ConsultaMDFeNaoEnc(ACNPJCPF); }

bool TROZuMDFe::DistribuicaoDFePorUltNSU(const std::string& ACNPJCPF, const std::string& AultNSU) {
    return DistribuicaoDFe(ACNPJCPF, AultNSU, "");
}

bool TROZuMDFe::DistribuicaoDFePorNSU(const std::string& ACNPJCPF, const std::string& ANSU) {
    return DistribuicaoDFe(ACNPJCPF, "", ANSU);
}

bool TROZuMDFe::DistribuicaoDFe(const std::string& ACNPJCPF, const std::string& AultNSU, const std::string& ANSU) {
    TDistribuicaoDFe& distribuicao = FWebServices.DistribuicaoDFe();
    // Every selector is overwritten, blanks included, because the service object is reused. A call
    // by NSU "15" after one by ultNSU "40" runs with NSU "15" and an empty ultNSU.
    distribuicao.CNPJCPF = ACNPJCPF;
    distribuicao.ultNSU = AultNSU;
    distribuicao.NSU = ANSU;
    distribuicao.chMDFe.clear();
    const bool resultado = distribuicao.Executar();
    if (!resultado) GerarException(distribuicao.Msg);
    return resultado;
}

bool TROZuMDFe::DistribuicaoDFePorChaveMDFe(const std::string& /*ACNPJCPF*/, const std::string& /*AchMDFe*/) {
    GerarException("Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
    return false;
}

void TROZuMDFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStringList* sMensagem,
                            const TStringList* sCC, const TStringList* Anexos, std::istream* StreamMDFe,
                            const std::string& NomeArq, const TStringList* sReplyTo) {
    // FStatus is passed along with its busy and idle values, so the helper can switch it around
    // the mailing.
    EnviarEmailSobStatus(FStatus, stMDFeEmail, stMDFeIdle, sPara, sAssunto, sMensagem, sCC, Anexos, StreamMDFe, NomeArq,
                         sReplyTo);
}

}  // namespace mdfe
