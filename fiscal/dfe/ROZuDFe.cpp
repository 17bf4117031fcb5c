/*
 * Implements the services the document components share: lazily built configuration, links to the
 * mail sender and integrator, saving, mailing, waiting and error reporting. Configuracoes and SSL
 * both pass through CriarConfiguracoes, so the first call of either builds the configuration and
 * gives the facade its namespace. Failed saves and a missing mail sender end in GerarException,
 * which offers the text to the log hook and throws only if the hook does not mark it handled. Code
 * after such a call must therefore cope with its returning.
 */
#include "fiscal/dfe/ROZuDFe.h"

#include <chrono>
#include <exception>
#include <istream>
#include <optional>
#include <thread>

#include "fiscal/dfe/IntegradorDFe.h"
#include "fiscal/dfe/ROZuDFeConfiguracoes.h"
#include "fiscal/dfe/ROZuMail.h"
#include "fiscal/xml/ROZuException.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Every run from a "<" to the next ">" removed: the plain alternative of an HTML body.
std::string SemMarcacao(const std::string& Texto) {
    // A ">" outside a tag is kept, so "<p>a > b</p>" gives "a > b"; a "<" that is never closed
    // drops the rest of the text.
    std::string r;
    bool dentro = false;
    for (char c : Texto) {
        if (c == '<')
            dentro = true;
        else if (c == '>' && dentro)
            dentro = false;
        else if (!dentro)
            r += c;
    }
    return r;
}

// "-03:00" in minutes.
int MinutosDoFuso(const std::string& Fuso) {
    // Text of another length or without a sign counts as offset 0. "-03:30" gives 3 * 60 + 30 =
    // 210, returned as -210.
    if (Fuso.size() != 6 || (Fuso[0] != '+' && Fuso[0] != '-')) return 0;
    const int minutos = std::stoi(Fuso.substr(1, 2)) * 60 + std::stoi(Fuso.substr(4, 2));
    return Fuso[0] == '-' ? -minutos : minutos;
}

}  // namespace

// Only the facade is made here: a virtual call in this constructor would not reach a derived
// InstanciarConfiguracoes.
TROZuDFe::TROZuDFe() : FSSL(std::make_unique<TDFeSSL>()) {}

TROZuDFe::~TROZuDFe() {
    // The parts of the configuration reach the facade: they go first.
    FPConfiguracoes.reset();
}

std::unique_ptr<TConfiguracoes> TROZuDFe::InstanciarConfiguracoes() { return std::make_unique<TConfiguracoes>(this); }

void TROZuDFe::CriarConfiguracoes() const {
    if (FPConfiguracoes) return;
    auto& eu = const_cast<TROZuDFe&>(*this);
    // The pointer is still null while InstanciarConfiguracoes runs, so a configuration under
    // construction must use FacadeSSL; calling SSL or Configuracoes there would enter this method
    // again without end.
    FPConfiguracoes = eu.InstanciarConfiguracoes();
    // The configuration works on the facade's settings; only the namespace comes from the component.
    FSSL->NameSpaceURI = eu.GetNameSpaceURI();
}

TConfiguracoes& TROZuDFe::Configuracoes() const {
    CriarConfiguracoes();
    return *FPConfiguracoes;
}

TDFeSSL& TROZuDFe::SSL() const {
    CriarConfiguracoes();
    return *FSSL;
}

void TROZuDFe::SetMAIL(TROZuMail* AValue) {
    if (AValue == FMAIL) return;
    // The old link is removed on both sides before the pointer changes; null just detaches.
    if (FMAIL) FMAIL->RemoveFreeNotification(this);
    FMAIL = AValue;
    if (FMAIL) FMAIL->FreeNotification(this);
}

void TROZuDFe::SetIntegrador(TIntegradorDFe* AValue) {
    if (AValue == FIntegrador) return;
    if (FIntegrador) FIntegrador->RemoveFreeNotification(this);
    FIntegrador = AValue;
    if (FIntegrador) FIntegrador->FreeNotification(this);
}

void TROZuDFe::Notification(TROZuComponent* AComponent, TOperation Operation) {
    TROZuComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // AComponent is already in its base destructor when this runs, so it is compared by address
    // and never called.
    if (FMAIL && AComponent == static_cast<TROZuComponent*>(FMAIL)) FMAIL = nullptr;
    if (FIntegrador && AComponent == static_cast<TROZuComponent*>(FIntegrador)) FIntegrador = nullptr;
}

bool TROZuDFe::Gravar(const std::string& NomeArquivo, const std::string& ConteudoXML, const std::string& aPath,
                      bool ConteudoEhUTF8) {
    try {
        std::string pasta, nome, extensao;
        SepararNomeArquivo(NomeArquivo, pasta, nome, extensao);
        // Thrown inside the try so that a blank name takes the same path as a failed write: the
        // catch below passes it to GerarException and the log hook.
        if (Trim(nome + extensao).empty()) throw VIVOvOVaRuruvizir("Nome de arquivo não informado");
        if (pasta.empty()) pasta = aPath;
        if (pasta.empty()) pasta = Configuracoes().Arquivos().PathSalvar();
        pasta = CaminhoComBarra(pasta);

        std::string conteudo = StringReplace(ConteudoXML, "<-><->", "");
        // The declaration is prefixed only to text the caller says is UTF-8 and that does not
        // declare it; everything else goes through GarantirXMLUTF8.
        if (ConteudoEhUTF8 && !XMLDeclaraUTF8(conteudo))
            conteudo = std::string(DeclaracaoXMLUTF8) + conteudo;
        else
            conteudo = GarantirXMLUTF8(conteudo);

        // Written whole under a temporary name and renamed over the old file, so a failure never leaves a
        // document cut short.
        GravarArquivoAtomico(pasta + nome + extensao, conteudo, true);
        return true;
    } catch (const std::exception& e) {
        GerarException("Erro ao salvar.", &e);
        return false;
    }
}

void TROZuDFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStringList* sMensagem,
                           const TStringList* sCC, const TStringList* Anexos, std::istream* StreamNFe,
                           const std::string& NomeArq, const TStringList* sReplyTo) {
    if (!FMAIL) GerarException("Componente ROZuMail não associado");
    if (!FMAIL) return;  // the log hook handled it
    TROZuMail& mail = *FMAIL;
    // The sender is shared and may still hold an earlier message, so it is cleared before this one
    // is filled in.
    mail.Clear();
    mail.AddAddress(sPara);
    mail.Subject = sAssunto;
    if (sMensagem) {
        mail.Body.SetText(sMensagem->Text());
        mail.AltBody.SetText(SemMarcacao(sMensagem->Text()));
    }
    mail.ClearAttachments();
    if (StreamNFe) mail.AddAttachment(StreamNFe, NomeArq);
    if (Anexos)
        for (const std::string& anexo : *Anexos) mail.AddAttachment(anexo, "");
    if (sCC)
        for (const std::string& copia : *sCC) mail.AddCC(copia);
    if (sReplyTo)
        for (const std::string& resposta : *sReplyTo) mail.AddReplyTo(resposta);
    mail.Send();
}

void TROZuDFe::Aguardar(int Milissegundos) {
    // The hook replaces the sleep entirely and also receives zero or negative waits, which
    // otherwise return at once.
    if (OnAguardar)
        OnAguardar(Milissegundos);
    else if (Milissegundos > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(Milissegundos));
}

void TROZuDFe::FazerLog(const std::string& Msg, bool& Tratado) {
    // Reset first, so a value left by the caller cannot pass for handled when no hook runs.
    Tratado = false;
    if (!Msg.empty() && OnGerarLog) OnGerarLog(Msg, Tratado);
}

namespace {

// The stage of the failed request behind a failure, so that it stays known to whoever reads the failure: the cause's
// (E), or, raised while one is handled, that one's.
std::optional<TEtapaFalhaDFe> EtapaDaCausa(const std::exception* E) {
    if (const auto* comunicacao = dynamic_cast<const EFalhaComunicacaoDFe*>(E)) return comunicacao->Etapa;
    // A given cause of another type ends the search; the exception being handled is consulted only
    // when E is null.
    if (E || !std::current_exception()) return std::nullopt;
    // Rethrowing is how the current exception's type is examined; both handlers keep it from
    // leaving this function.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const EFalhaComunicacaoDFe& e) {
        return e.Etapa;
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace

void TROZuDFe::GerarException(const std::string& Msg, const std::exception* E) {
    std::string texto = Msg;
    if (E) texto += "\r\n" + std::string(E->what());
    bool tratado = false;
    FazerLog("ERRO: " + texto, tratado);
    if (tratado) return;
    // The stage is carried into the new exception, because the text alone would lose it for
    // callers that catch EFalhaComunicacaoDFe.
    if (const std::optional<TEtapaFalhaDFe> etapa = EtapaDaCausa(E)) throw EFalhaComunicacaoDFe(texto, *etapa);
    throw VIVOvOVaRuruvizir(texto);
}

TDateTime DataHoraFusoConfigurado(TROZuDFe& Componente) {
    const TDateTime agora = Now();
    const TWebServicesConf& ws = Componente.Configuracoes().WebServices();
    if (ws.TimeZoneConf.GetModoDeteccao() == tzSistema) return agora;
    const int alvo = MinutosDoFuso(FusoHorarioUF(ws.UF(), agora, ws.TimeZoneConf));
    const int computador = MinutosDoFuso(FusoHorarioComputador());
    // TDateTime counts days, so minutes are divided by 1440. With the state at -04:00 and the
    // computer at -03:00, (-240 + 180) / 1440 moves the time back one hour.
    return agora + (alvo - computador) / 1440.0;
}
