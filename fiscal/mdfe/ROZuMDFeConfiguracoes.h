#pragma once

// The settings of the MDF-e component: the shared five parts, with the general part naming the layout version
// the component produces, and the file part naming the folders of manifest and event files. The MDF-e keys
// live in the configuration's own INI section ("MDFe"), after the shared keys.

#include <memory>
#include <string>

#include "fiscal/dfe/ROZuDFeConfiguracoes.h"
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"

namespace mdfe {

class TGeralConfMDFe : public TGeralConf {
public:
    explicit TGeralConfMDFe(TConfiguracoes& AConfiguracoes) : TGeralConf(AConfiguracoes) {}

    TVersaoMDFe VersaoDF = ve300;  // kept in the INI as its ordinal

    // The shared copy, then VersaoDF when the source is an MDF-e part too.
    void Assign(const TGeralConf& DeGeralConf) override;
    void GravarIni(TMemIniFile& AIni) const override;
    // A missing key, or a number that names no version, leaves VersaoDF as it is.
    void LerIni(const TMemIniFile& AIni) override;
};

// Folders are kept as given; an empty one means PathSalvar. Every GetPath* creates the folder it returns.
class TArquivosConfMDFe : public TArquivosConf {
public:
    explicit TArquivosConfMDFe(TConfiguracoes& AConfiguracoes) : TArquivosConf(AConfiguracoes) {}

    bool SalvarApenasMDFeProcessados = false;
    bool EmissaoPathMDFe = false;  // dated sub-folders by the manifest's emission date instead of today
    bool NormatizarMunicipios = false;
    std::string PathMDFe;
    std::string PathEvento;
    std::string PathArquivoMunicipios;

    // The folder of manifest files, with "MDFe" as literal and model sub-folder.
    std::string GetPathMDFe(TDateTime Data = 0, const std::string& CNPJ = "", const std::string& IE = "");
    // The event folder, and with AdicionarLiteral one more level named after the event kind.
    std::string GetPathEvento(TpcnTpEvento tipoEvento, const std::string& CNPJ = "", const std::string& IE = "",
                              TDateTime Data = 0);

    void Assign(const TArquivosConf& DeArquivosConf) override;
    void GravarIni(TMemIniFile& AIni) const override;
    void LerIni(const TMemIniFile& AIni) override;
};

// Owned by its TROZuMDFe (or free-standing in tests and copies, without an owner). Geral and Arquivos are the
// MDF-e parts; the other three are the shared ones.
class TConfiguracoesMDFe : public TConfiguracoes {
public:
    // SessaoIni "MDFe" and the services table "ROZuMDFeServicos". A non-null owner must be a document component.
    explicit TConfiguracoesMDFe(TROZuComponent* AOwner = nullptr);

    TGeralConfMDFe& Geral() const { return static_cast<TGeralConfMDFe&>(TConfiguracoes::Geral()); }
    TArquivosConfMDFe& Arquivos() const { return static_cast<TArquivosConfMDFe&>(TConfiguracoes::Arquivos()); }

protected:
    std::unique_ptr<TGeralConf> InstanciarGeral() override;
    std::unique_ptr<TArquivosConf> InstanciarArquivos() override;
};

}  // namespace mdfe
