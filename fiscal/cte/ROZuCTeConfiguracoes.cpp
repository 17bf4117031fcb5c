/*
 * Adds the CT-e settings to the shared configuration: document model and layout version in the
 * general part, folders and file options in the file part. Each part first runs the shared Assign,
 * GravarIni or LerIni and then handles its own values, under the INI section the configuration
 * names. Folder requests combine a stored path with a model or event name through the shared path
 * functions.
 */
#include "fiscal/cte/ROZuCTeConfiguracoes.h"

#include "fiscal/dfe/ROZuDFe.h"
#include "fiscal/dfe/ROZuDFeConfiguracoes_ini.h"
#include "platform/ini/IniFiles.h"

namespace cte {

namespace {

constexpr const char* SecaoCTe = "CTe";

// Literal and model sub-folder of the CT-e files by model code; 0 means the component's own model.
std::string NomeModeloPasta(const TConfiguracoes& Config, int Modelo) {
    switch (Modelo) {
        case 0:
            // With an owner configured for moCTeOS, 0 gives "CTeOS"; a configuration without an
            // owner has no component to ask and takes the CT-e name, whatever its own ModeloDF is.
            return Config.Owner() ? Config.Owner()->GetNomeModeloDFe() : ModeloCTeToNome(moCTe);
        case 57:
            return ModeloCTeToNome(moCTe);
        case 64:
            return ModeloCTeToNome(moGTVe);
        case 67:
            return ModeloCTeToNome(moCTeOS);
        default:
            return "";
    }
}

// The file part's own keys, in the order they are written.
const TChaveIni<TArquivosConfCTe> ChavesArquivos[] = {
    {"SalvarApenasCTeProcessados", &TArquivosConfCTe::SalvarApenasCTeProcessados},
    {"EmissaoPathCTe", &TArquivosConfCTe::EmissaoPathCTe},
    {"NormatizarMunicipios", &TArquivosConfCTe::NormatizarMunicipios},
    {"PathCTe", &TArquivosConfCTe::PathCTe},
    {"PathInu", &TArquivosConfCTe::PathInu},
    {"PathEvento", &TArquivosConfCTe::PathEvento},
    {"PathArquivoMunicipios", &TArquivosConfCTe::PathArquivoMunicipios},
};

}  // namespace

// --- TGeralConfCTe ---

void TGeralConfCTe::SetModeloDF(TModeloCTe Valor) {
    FModeloDF = Valor;
    // The code is derived from the model here and nowhere else, so the two stay in step: moCTeOS
    // gives "67" and then 67. Inutilizar voids numbers under this code.
    FModeloDFCodigo = std::stoi(ModeloCTeToStr(Valor));
}

void TGeralConfCTe::Assign(const TGeralConf& DeGeralConf) {
    TGeralConf::Assign(DeGeralConf);
    if (const auto* de = dynamic_cast<const TGeralConfCTe*>(&DeGeralConf)) {
        SetModeloDF(de->ModeloDF());
        VersaoDF = de->VersaoDF;
    }
}

void TGeralConfCTe::GravarIni(TMemIniFile& AIni) const {
    TGeralConf::GravarIni(AIni);
    const std::string& secao = FPConfiguracoes.SessaoIni;
    if (secao.empty()) return;
    GravarOrdinalIni(AIni, secao, "ModeloDF", FModeloDF);
    GravarOrdinalIni(AIni, secao, "VersaoDF", VersaoDF);
}

void TGeralConfCTe::LerIni(const TMemIniFile& AIni) {
    TGeralConf::LerIni(AIni);
    const std::string& secao = FPConfiguracoes.SessaoIni;
    if (secao.empty()) return;
    // The setter is used so that a model read from the INI also refreshes the numeric code; the
    // current model is passed along for a missing key.
    SetModeloDF(LerOrdinalIni(AIni, secao, "ModeloDF", FModeloDF, moGTVe));
    VersaoDF = LerOrdinalIni(AIni, secao, "VersaoDF", VersaoDF, ve300);
}

// --- TArquivosConfCTe ---

std::string TArquivosConfCTe::GetPathCTe(TDateTime Data, const std::string& CNPJ, const std::string& IE, int Modelo) {
    const std::string modelo = NomeModeloPasta(FPConfiguracoes, Modelo);
    return GetPath(PathCTe, modelo, CNPJ, IE, Data, modelo);
}

std::string TArquivosConfCTe::GetPathInu(TDateTime Data, const std::string& CNPJ, const std::string& IE) {
    // The literal is fixed and the model is empty, so voided ranges are not separated by document
    // model.
    return GetPath(PathInu, "Inu", CNPJ, IE, Data, "");
}

std::string TArquivosConfCTe::GetPathEvento(TpcnTpEvento tipoEvento, const std::string& CNPJ, const std::string& IE,
                                            TDateTime Data) {
    return PastaEvento(PathEvento, tipoEvento, CNPJ, IE, Data);
}

void TArquivosConfCTe::Assign(const TArquivosConf& DeArquivosConf) {
    TArquivosConf::Assign(DeArquivosConf);
    // The same table drives copying, writing and reading, so a field without a row in
    // ChavesArquivos would be neither copied here nor kept in the INI.
    if (const auto* de = dynamic_cast<const TArquivosConfCTe*>(&DeArquivosConf))
        CopiarChaves(*this, *de, ChavesArquivos);
}

void TArquivosConfCTe::GravarIni(TMemIniFile& AIni) const {
    TArquivosConf::GravarIni(AIni);
    if (!FPConfiguracoes.SessaoIni.empty()) GravarChavesIni(AIni, FPConfiguracoes.SessaoIni, *this, ChavesArquivos);
}

void TArquivosConfCTe::LerIni(const TMemIniFile& AIni) {
    TArquivosConf::LerIni(AIni);
    if (!FPConfiguracoes.SessaoIni.empty()) LerChavesIni(AIni, FPConfiguracoes.SessaoIni, *this, ChavesArquivos);
}

// --- TConfiguracoesCTe ---

TConfiguracoesCTe::TConfiguracoesCTe(TROZuComponent* AOwner) : TConfiguracoes(AOwner) {
    SessaoIni = SecaoCTe;
    WebServices().ResourceName = "ROZuCTeServicos";
}

// The unchecked downcast in Geral() relies on this exact part type, as the one in Arquivos()
// relies on the factory below.
std::unique_ptr<TGeralConf> TConfiguracoesCTe::InstanciarGeral() { return std::make_unique<TGeralConfCTe>(*this); }

std::unique_ptr<TArquivosConf> TConfiguracoesCTe::InstanciarArquivos() {
    return std::make_unique<TArquivosConfCTe>(*this);
}

}  // namespace cte
