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

}  // namespace

// --- TGeralConfCTe ---

void TGeralConfCTe::SetModeloDF(TModeloCTe Valor) {
    FModeloDF = Valor;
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
    SetModeloDF(LerOrdinalIni(AIni, secao, "ModeloDF", FModeloDF, moGTVe));
    VersaoDF = LerOrdinalIni(AIni, secao, "VersaoDF", VersaoDF, ve300);
}

// --- TArquivosConfCTe ---

std::string TArquivosConfCTe::GetPathCTe(TDateTime Data, const std::string& CNPJ, const std::string& IE, int Modelo) {
    const std::string modelo = NomeModeloPasta(FPConfiguracoes, Modelo);
    return GetPath(PathCTe, modelo, CNPJ, IE, Data, modelo);
}

std::string TArquivosConfCTe::GetPathInu(TDateTime Data, const std::string& CNPJ, const std::string& IE) {
    return GetPath(PathInu, "Inu", CNPJ, IE, Data, "");
}

std::string TArquivosConfCTe::GetPathEvento(TpcnTpEvento tipoEvento, const std::string& CNPJ, const std::string& IE,
                                            TDateTime Data) {
    return AcrescentarPastaEvento(GetPath(PathEvento, "Evento", CNPJ, IE, Data, ""), tipoEvento);
}

void TArquivosConfCTe::Assign(const TArquivosConf& DeArquivosConf) {
    TArquivosConf::Assign(DeArquivosConf);
    const auto* de = dynamic_cast<const TArquivosConfCTe*>(&DeArquivosConf);
    if (!de) return;
    EmissaoPathCTe = de->EmissaoPathCTe;
    SalvarApenasCTeProcessados = de->SalvarApenasCTeProcessados;
    NormatizarMunicipios = de->NormatizarMunicipios;
    PathCTe = de->PathCTe;
    PathInu = de->PathInu;
    PathEvento = de->PathEvento;
    PathArquivoMunicipios = de->PathArquivoMunicipios;
}

void TArquivosConfCTe::GravarIni(TMemIniFile& AIni) const {
    TArquivosConf::GravarIni(AIni);
    const std::string& secao = FPConfiguracoes.SessaoIni;
    if (secao.empty()) return;
    AIni.WriteBool(secao, "SalvarApenasCTeProcessados", SalvarApenasCTeProcessados);
    AIni.WriteBool(secao, "EmissaoPathCTe", EmissaoPathCTe);
    AIni.WriteBool(secao, "NormatizarMunicipios", NormatizarMunicipios);
    AIni.WriteString(secao, "PathCTe", PathCTe);
    AIni.WriteString(secao, "PathInu", PathInu);
    AIni.WriteString(secao, "PathEvento", PathEvento);
    AIni.WriteString(secao, "PathArquivoMunicipios", PathArquivoMunicipios);
}

void TArquivosConfCTe::LerIni(const TMemIniFile& AIni) {
    TArquivosConf::LerIni(AIni);
    const std::string& secao = FPConfiguracoes.SessaoIni;
    if (secao.empty()) return;
    SalvarApenasCTeProcessados = AIni.ReadBool(secao, "SalvarApenasCTeProcessados", SalvarApenasCTeProcessados);
    EmissaoPathCTe = AIni.ReadBool(secao, "EmissaoPathCTe", EmissaoPathCTe);
    NormatizarMunicipios = AIni.ReadBool(secao, "NormatizarMunicipios", NormatizarMunicipios);
    PathCTe = AIni.ReadString(secao, "PathCTe", PathCTe);
    PathInu = AIni.ReadString(secao, "PathInu", PathInu);
    PathEvento = AIni.ReadString(secao, "PathEvento", PathEvento);
    PathArquivoMunicipios = AIni.ReadString(secao, "PathArquivoMunicipios", PathArquivoMunicipios);
}

// --- TConfiguracoesCTe ---

TConfiguracoesCTe::TConfiguracoesCTe(TROZuComponent* AOwner) : TConfiguracoes(AOwner) {
    SessaoIni = SecaoCTe;
    WebServices().ResourceName = "ROZuCTeServicos";
}

std::unique_ptr<TGeralConf> TConfiguracoesCTe::InstanciarGeral() { return std::make_unique<TGeralConfCTe>(*this); }

std::unique_ptr<TArquivosConf> TConfiguracoesCTe::InstanciarArquivos() {
    return std::make_unique<TArquivosConfCTe>(*this);
}

}  // namespace cte
