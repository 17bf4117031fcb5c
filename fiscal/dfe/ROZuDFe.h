#pragma once

#include <exception>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "fiscal/dfe/ROZuComponent.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/ini/IniFiles.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"

class TConfiguracoes;
class TIntegradorDFe;
class TROZuMail;

using TROZuDFeOnTransmit = std::function<void(const std::string& Dados, const std::string& URL,
                                              const std::string& SoapAction, const std::string& MimeType,
                                              std::string& Resposta, int& HTTPResultCode, int& InternalErrorCode)>;
using TROZuDFeOnTransmitError =
    std::function<void(int HttpError, int InternalError, const std::string& URL, const std::string& DadosEnviados,
                       const std::string& SoapAction, bool& Retentar, bool& Tratado)>;
using TROZuGravarLog = std::function<void(const std::string& ALogLine, bool& Tratado)>;
using TROZuDFeNotifyEvent = std::function<void(TROZuComponent& Sender)>;
using TROZuDFeAguardar = std::function<void(int Milissegundos)>;

// The base of every document component (CT-e, NF-e, MDF-e). It owns its configuration (made by the virtual
// InstanciarConfiguracoes the first time it is reached, so a derived component's configuration is the one
// made), its signing and send facade, the parsed services table and the list of schema files; the mail sender
// and the payment integrator are only referred to, and cleared when they are destroyed first.
//
// What it offers every document kind: the web-service address, namespace and action of a service by place,
// environment and layout version (the services table: INI text with sections model_place_P|H, keys
// service_version, "Usar" redirection, "WSDL"/"SoapAction" pointer sections); the best schema file for a layout
// version; saving an XML text whole (a temporary file renamed over the old one); mailing documents; and the
// one error exit GerarException with its log hook. Failures raise VIVOvOVaRuruvizir.
class TROZuDFe : public TROZuComponent {
public:
    TROZuDFe();
    ~TROZuDFe() override;

    TConfiguracoes& Configuracoes() const;
    TDFeSSL& SSL() const;

    TROZuMail* MAIL() const { return FMAIL; }
    void SetMAIL(TROZuMail* AValue);
    TIntegradorDFe* Integrador() const { return FIntegrador; }
    void SetIntegrador(TIntegradorDFe* AValue);

    TROZuDFeOnTransmit OnTransmit;
    TROZuDFeOnTransmitError OnTransmitError;
    TROZuDFeNotifyEvent OnStatusChange;  // fired by the document components; only held here
    TROZuGravarLog OnGerarLog;
    // Takes the component's waits (the pauses of receipt polling) in place of sleeping; tests record them.
    TROZuDFeAguardar OnAguardar;
    const TDFeSSLAntesDeAssinar& OnAntesDeAssinar() const { return SSL().AntesDeAssinar; }
    void SetOnAntesDeAssinar(TDFeSSLAntesDeAssinar Valor) { SSL().AntesDeAssinar = std::move(Valor); }

    // Saves the text as a UTF-8 file in NomeArquivo's own folder, else aPath, else Arquivos.PathSalvar (made when
    // missing). Markers "<-><->" are removed; a text that does not declare UTF-8 gets the declaration. The old
    // file stays whole when writing fails. A failure goes to GerarException("Erro ao salvar.", cause): raised,
    // or false when the log hook handled it.
    bool Gravar(const std::string& NomeArquivo, const std::string& ConteudoXML, const std::string& aPath = "",
                bool ConteudoEhUTF8 = true);

    // Mails through MAIL: VIVOvOVaRuruvizir "Componente ROZuMail não associado" when none is attached. Any of
    // the lists and the stream may be null.
    virtual void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                             const TStringList* sMensagem = nullptr, const TStringList* sCC = nullptr,
                             const TStringList* Anexos = nullptr, std::istream* StreamNFe = nullptr,
                             const std::string& NomeArq = "", const TStringList* sReplyTo = nullptr);

    // The services-table lookup: the address of NomeServico in the section ModeloDFe_UF_P|H for the highest
    // version not above Versao (or the key without version), following "Usar"; Versao becomes the version of
    // the schema file found for the service, else of the key that answered. Servico and SoapAction come from
    // the sections the answering section's "WSDL" and "SoapAction" keys name ('' without them).
    void LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF, TpcnTipoAmbiente TipoAmbiente,
                            const std::string& NomeServico, double& Versao, std::string& URL, std::string& Servico,
                            std::string& SoapAction);
    void LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF, TpcnTipoAmbiente TipoAmbiente,
                            const std::string& NomeServico, double& Versao, std::string& URL);
    // One versioned key in one section; '' (Versao unchanged) when there is no such section.
    std::string LerServicoChaveDeParams(const std::string& NomeSessao, const std::string& NomeServico, double& Versao);
    std::string LerDeParams(const std::string& NomeSessao, const std::string& NomeServico, double& Versao) {
        return LerServicoChaveDeParams(NomeSessao, NomeServico, Versao);
    }
    virtual double LerVersaoDeParams(const std::string& ModeloDFe, const std::string& UF, TpcnTipoAmbiente TipoAmbiente,
                                     const std::string& NomeServico, double VersaoBase);
    virtual std::string LerURLDeParams(const std::string& ModeloDFe, const std::string& UF,
                                       TpcnTipoAmbiente TipoAmbiente, const std::string& NomeServico,
                                       double VersaoBase);

    // Parses the services table (WebServices.Params, filled by WebServices.LerParams when empty); with
    // ApenasSeNecessario only when it is not parsed yet.
    virtual void CarregarIniServicos(bool ApenasSeNecessario = true);
    const TMemIniFile& IniParams() const { return FPIniParams; }

    // The schema base name of a web service; '' here, mapped by each document kind.
    virtual std::string SchemaDoServico(const std::string& NomeServico);
    // The text after the first "_v" up to the ".xsd" after it ('' without "_v").
    virtual std::string ExtrairVersaoSchema(const std::string& NomeArquivo);
    // '' for 0 or less, else "0.00" with "." (3 gives "3.00").
    virtual std::string FormatarVersao(double Versao);
    // "." or "," as decimal separator; 0 when the text is no number.
    virtual double ConverterVersao(const std::string& Texto);
    // The full name of Schema + "_v" + version + ".xsd" in Arquivos.PathSchemas: the exact version, else the
    // highest below it ('' and Versao 0 when none). A folder without schema files raises
    // "Nenhum arquivo de Schema encontrado na pasta: " CR LF + the folder.
    virtual std::string LocalizarArquivoSchema(const std::string& Schema, double& Versao);
    // The schema file of a web service: its schema name (SchemaDoServico) found by LocalizarArquivoSchema; '' for a
    // service without schema.
    std::string GerarNomeArqSchemaServico(const std::string& NomeServico, double VersaoServico);
    // PathSchemas + Nome + "_v" + the version as "0.00" + ".xsd", not searched; '' for version 0.
    std::string NomeArqSchemaVersao(const std::string& Nome, double Versao);

    virtual std::string GetNomeModeloDFe() { return ""; }
    virtual std::string GetNameSpaceURI() { return ""; }

    // Every wait of the component between tries: OnAguardar when set, else a blocking sleep of the calling thread
    // (nothing for 0 or less).
    void Aguardar(int Milissegundos);

    // Tratado is false unless the log hook set it; an empty Msg is not logged.
    void FazerLog(const std::string& Msg, bool& Tratado);
    // Logs "ERRO: " + the text (Msg, plus CR LF and E's message when given), then raises VIVOvOVaRuruvizir with
    // the text unless the log hook handled it.
    void GerarException(const std::string& Msg, const std::exception* E = nullptr);

    // The facade without reaching the configuration: for the configuration, which reads and writes the facade's
    // settings from its construction on. The facade is made before the configuration and outlives it.
    TDFeSSL& FacadeSSL() const { return *FSSL; }

protected:
    virtual std::unique_ptr<TConfiguracoes> InstanciarConfiguracoes();
    // A document component's status: a different value is stored and fires OnStatusChange; the same one changes
    // nothing.
    template <class E>
    void MudarStatus(E& Status, E Novo) {
        if (Novo == Status) return;
        Status = Novo;
        if (OnStatusChange) OnStatusChange(*this);
    }
    // The shared mail operation with the status Durante while it runs and Depois afterwards, also after a failure.
    template <class E, class... A>
    void EnviarEmailSobStatus(E& Status, E Durante, E Depois, A&&... Args) {
        MudarStatus(Status, Durante);
        try {
            TROZuDFe::EnviarEmail(std::forward<A>(Args)...);
        } catch (...) {
            MudarStatus(Status, Depois);
            throw;
        }
        MudarStatus(Status, Depois);
    }
    void Notification(TROZuComponent* AComponent, TOperation Operation) override;

    static constexpr const char* FPSeparadorVersaoSchema = "_v";

private:
    void CriarConfiguracoes() const;
    void LerPonteiros(const std::string& Sessao, const std::string& NomeServico, double Versao, std::string& Servico,
                      std::string& SoapAction);

    TROZuMail* FMAIL = nullptr;
    TIntegradorDFe* FIntegrador = nullptr;
    std::unique_ptr<TDFeSSL> FSSL;
    TStringList FListaDeSchemas;
    std::string FPathSchemas;
    mutable std::unique_ptr<TConfiguracoes> FPConfiguracoes;
    TMemIniFile FPIniParams;
    bool FPIniParamsCarregado = false;
};

// The schema name of a web service through a document kind's conversions (service name to layout, layout to
// schema, schema to its name); '' for a name that is no service of the kind.
template <class TLayOut, class TSchema>
std::string SchemaDeServico(const std::string& NomeServico, TLayOut (*ServicoToLayOut)(bool&, std::string_view),
                            TSchema (*LayOutToSchema)(TLayOut), std::string (*SchemaToStr)(TSchema)) {
    bool ok = false;
    const TLayOut layout = ServicoToLayOut(ok, NomeServico);
    return ok ? SchemaToStr(LayOutToSchema(layout)) : "";
}

// The present in the component's configured zone: the computer's time unless the web-services time-zone setting
// says otherwise, then the wall-clock time at the offset of the configured state (FusoHorarioUF with that
// setting).
TDateTime DataHoraFusoConfigurado(TROZuDFe& Componente);
