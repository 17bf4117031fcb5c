#pragma once

// The settings of the NF-e component: the shared five parts, with the general part naming the document model
// (NF-e or NFC-e), the layout version, the NFC-e security code and QR-code version and two writer options, and
// the file part naming the folders of NF-e, inutilization and event files. The NF-e keys live in the
// configuration's own INI section ("NFe"), after the shared keys. The security code CSC is a secret: the INI
// keeps it encrypted, like the passwords.

#include <memory>
#include <string>

#include "fiscal/dfe/ROZuDFeConfiguracoes.h"
#include "fiscal/nfe/pcnConversaoNFe.h"

namespace nfe {

class TGeralConfNFe : public TGeralConf {
public:
    explicit TGeralConfNFe(TConfiguracoes& AConfiguracoes) : TGeralConf(AConfiguracoes) {}

    TpcnModeloDF ModeloDF() const { return FModeloDF; }
    // Stores the model and its numeric code.
    void SetModeloDF(TpcnModeloDF Valor);
    int ModeloDFCodigo() const { return FModeloDFCodigo; }  // 55 or 65
    TpcnVersaoDF VersaoDF = ve400;
    bool AtualizarXMLCancelado = false;  // a consulted cancelled NF-e takes the cancellation as its protocol
    // The security code's identifier: a different text is stored as its whole number with six digits (a text
    // that is no whole number as 000000); the same text again changes nothing.
    const std::string& IdCSC() const { return FIdCSC; }
    void SetIdCSC(const std::string& Valor);
    // The security code: a different text is stored trimmed.
    const std::string& CSC() const { return FCSC; }
    void SetCSC(const std::string& Valor);
    TpcnVersaoQrCode VersaoQRCode = veqr200;
    bool CamposFatObrigatorios = true;
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = fgtNunca;  // INI key TagNT2018005

    // The shared copy, then the NF-e settings when the source is an NF-e part too.
    void Assign(const TGeralConf& DeGeralConf) override;
    void GravarIni(TMemIniFile& AIni) const override;
    // Keys missing from the INI leave their properties as they are. A CSC stored in the clear by an older
    // version is still read.
    void LerIni(const TMemIniFile& AIni) override;

private:
    TpcnModeloDF FModeloDF = moNFe;
    int FModeloDFCodigo = 55;
    std::string FIdCSC;
    std::string FCSC;
};

// Folders are kept as given; an empty one means PathSalvar. Every GetPath* creates the folder it returns.
class TArquivosConfNFe : public TArquivosConf {
public:
    explicit TArquivosConfNFe(TConfiguracoes& AConfiguracoes) : TArquivosConf(AConfiguracoes) {}

    bool EmissaoPathNFe = false;  // dated sub-folders by the document's emission date instead of today
    bool SalvarEvento = false;    // the distribution also saves the events it receives
    bool SalvarApenasNFeProcessadas = false;
    bool NormatizarMunicipios = false;
    std::string PathNFe;
    std::string PathInu;
    std::string PathEvento;
    std::string PathArquivoMunicipios;

    // The name of a model code in folders: 0 the component's model name ("NFe" without a component), 55 "NFe",
    // 65 "NFCe", any other number ''.
    std::string NomeModelo(int Modelo) const;
    // The folder of NF-e files. Modelo 0 takes the component's model name ("NFe" without a component); 55 and 65
    // give "NFe" and "NFCe"; any other model no name. The name is the literal and the model sub-folder of GetPath
    // (no name: no literal, and the component's model name as the model sub-folder).
    std::string GetPathNFe(TDateTime Data = 0, const std::string& CNPJ = "", const std::string& IE = "",
                           int Modelo = 0);
    // The inutilization folder, dated today.
    std::string GetPathInu(const std::string& CNPJ = "", const std::string& IE = "");
    // The event folder, and with AdicionarLiteral one more level named after the event kind.
    std::string GetPathEvento(TpcnTpEvento tipoEvento, const std::string& CNPJ = "", const std::string& IE = "",
                              TDateTime Data = 0);

    void Assign(const TArquivosConf& DeArquivosConf) override;
    void GravarIni(TMemIniFile& AIni) const override;
    void LerIni(const TMemIniFile& AIni) override;
};

// Owned by its TROZuNFe (or free-standing in tests and copies, without an owner). Geral and Arquivos are the
// NF-e parts; the other three are the shared ones.
class TConfiguracoesNFe : public TConfiguracoes {
public:
    // SessaoIni "NFe" and the services table "ROZuNFeServicos". A non-null owner must be a document component.
    explicit TConfiguracoesNFe(TROZuComponent* AOwner = nullptr);

    TGeralConfNFe& Geral() const { return static_cast<TGeralConfNFe&>(TConfiguracoes::Geral()); }
    TArquivosConfNFe& Arquivos() const { return static_cast<TArquivosConfNFe&>(TConfiguracoes::Arquivos()); }

protected:
    std::unique_ptr<TGeralConf> InstanciarGeral() override;
    std::unique_ptr<TArquivosConf> InstanciarArquivos() override;
};

}  // namespace nfe
