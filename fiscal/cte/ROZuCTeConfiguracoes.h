#pragma once

// The settings of the CT-e component: the shared five parts, with the general part naming the document model
// and layout version the component produces, and the file part naming the folders of CT-e, inutilization and
// event files. The CT-e keys live in the configuration's own INI section ("CTe"), after the shared keys.

#include <memory>
#include <string>

#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/dfe/ROZuDFeConfiguracoes.h"

namespace cte {

class TGeralConfCTe : public TGeralConf {
public:
    explicit TGeralConfCTe(TConfiguracoes& AConfiguracoes) : TGeralConf(AConfiguracoes) {}

    TModeloCTe ModeloDF() const { return FModeloDF; }
    // Stores the model and its numeric code.
    void SetModeloDF(TModeloCTe Valor);
    int ModeloDFCodigo() const { return FModeloDFCodigo; }  // 57, 67 or 64
    TVersaoCTe VersaoDF = ve300;

    // The shared copy, then ModeloDF and VersaoDF when the source is a CT-e part too.
    void Assign(const TGeralConf& DeGeralConf) override;
    void GravarIni(TMemIniFile& AIni) const override;
    // Keys missing from the INI leave their properties as they are.
    void LerIni(const TMemIniFile& AIni) override;

private:
    TModeloCTe FModeloDF = moCTe;
    int FModeloDFCodigo = 57;
};

// Folders are kept as given; an empty one means PathSalvar. Every GetPath* creates the folder it returns.
class TArquivosConfCTe : public TArquivosConf {
public:
    explicit TArquivosConfCTe(TConfiguracoes& AConfiguracoes) : TArquivosConf(AConfiguracoes) {}

    bool EmissaoPathCTe = false;  // dated sub-folders by the document's emission date instead of today
    bool SalvarApenasCTeProcessados = false;
    bool NormatizarMunicipios = false;
    std::string PathCTe;
    std::string PathInu;
    std::string PathEvento;
    std::string PathArquivoMunicipios;

    // The folder of CT-e files. Modelo 0 takes the component's model name ("CTe" without a component); 57, 64
    // and 67 give "CTe", "GTVe" and "CTeOS"; any other model no name. The name is the literal and the model
    // sub-folder of GetPath.
    std::string GetPathCTe(TDateTime Data = 0, const std::string& CNPJ = "", const std::string& IE = "",
                           int Modelo = 0);
    std::string GetPathInu(TDateTime Data = 0, const std::string& CNPJ = "", const std::string& IE = "");
    // The event folder, and with AdicionarLiteral one more level named after the event kind.
    std::string GetPathEvento(TpcnTpEvento tipoEvento, const std::string& CNPJ = "", const std::string& IE = "",
                              TDateTime Data = 0);

    void Assign(const TArquivosConf& DeArquivosConf) override;
    void GravarIni(TMemIniFile& AIni) const override;
    void LerIni(const TMemIniFile& AIni) override;
};

// Owned by its TROZuCTe (or free-standing in tests and copies, without an owner). Geral and Arquivos are the
// CT-e parts; the other three are the shared ones.
class TConfiguracoesCTe : public TConfiguracoes {
public:
    // SessaoIni "CTe" and the services table "ROZuCTeServicos". A non-null owner must be a document component.
    explicit TConfiguracoesCTe(TROZuComponent* AOwner = nullptr);

    TGeralConfCTe& Geral() const { return static_cast<TGeralConfCTe&>(TConfiguracoes::Geral()); }
    TArquivosConfCTe& Arquivos() const { return static_cast<TArquivosConfCTe&>(TConfiguracoes::Arquivos()); }

protected:
    std::unique_ptr<TGeralConf> InstanciarGeral() override;
    std::unique_ptr<TArquivosConf> InstanciarArquivos() override;
};

}  // namespace cte
