/*
 * Adds the MDF-e settings to the shared configuration parts. Assign, GravarIni and LerIni first
 * run the shared version and then handle the MDF-e values, and the INI steps for those values are
 * skipped while the configuration has no section name. The file part uses one key table for
 * copying, writing and reading, so a setting added there takes part in all three.
 */
#include "fiscal/mdfe/ROZuMDFeConfiguracoes.h"

#include "fiscal/dfe/ROZuDFeConfiguracoes_ini.h"
#include "platform/ini/IniFiles.h"

namespace mdfe {

namespace {

// Names the INI section, while the next constant names folders; the texts match but serve separate
// purposes. Changing this one would leave settings already saved under the old section unread.
constexpr const char* SecaoMDFe = "MDFe";
constexpr const char* LiteralMDFe = "MDFe";

// The file part's own keys, in the order they are written.
const TChaveIni<TArquivosConfMDFe> ChavesArquivos[] = {
    {"SalvarApenasMDFeProcessados", &TArquivosConfMDFe::SalvarApenasMDFeProcessados},
    {"EmissaoPathMDFe", &TArquivosConfMDFe::EmissaoPathMDFe},
    {"NormatizarMunicipios", &TArquivosConfMDFe::NormatizarMunicipios},
    {"PathMDFe", &TArquivosConfMDFe::PathMDFe},
    {"PathEvento", &TArquivosConfMDFe::PathEvento},
    {"PathArquivoMunicipios", &TArquivosConfMDFe::PathArquivoMunicipios},
};

}  // namespace

// --- TGeralConfMDFe ---

void TGeralConfMDFe::Assign(const TGeralConf& DeGeralConf) {
    TGeralConf::Assign(DeGeralConf);
    // The cast gives null for a source that is not an MDF-e part, and VersaoDF then keeps its
    // value.
    if (const auto* de = dynamic_cast<const TGeralConfMDFe*>(&DeGeralConf)) VersaoDF = de->VersaoDF;
}

void TGeralConfMDFe::GravarIni(TMemIniFile& AIni) const {
    TGeralConf::GravarIni(AIni);
    const std::string& secao = FPConfiguracoes.SessaoIni;
    // The ordinal is what gets stored, so reordering the TVersaoMDFe enumerators would change the
    // meaning of existing files.
    if (!secao.empty()) GravarOrdinalIni(AIni, secao, "VersaoDF", VersaoDF);
}

void TGeralConfMDFe::LerIni(const TMemIniFile& AIni) {
    TGeralConf::LerIni(AIni);
    const std::string& secao = FPConfiguracoes.SessaoIni;
    // The current value goes in as the fallback for a missing key.
    if (!secao.empty()) VersaoDF = LerOrdinalIni(AIni, secao, "VersaoDF", VersaoDF, ve300);
}

// --- TArquivosConfMDFe ---

std::string TArquivosConfMDFe::GetPathMDFe(TDateTime Data, const std::string& CNPJ, const std::string& IE) {
    // The literal is passed twice, once as folder literal and once as model name. Data comes first
    // here but last in GetPathEvento.
    return GetPath(PathMDFe, LiteralMDFe, CNPJ, IE, Data, LiteralMDFe);
}

std::string TArquivosConfMDFe::GetPathEvento(TpcnTpEvento tipoEvento, const std::string& CNPJ, const std::string& IE,
                                             TDateTime Data) {
    return PastaEvento(PathEvento, tipoEvento, CNPJ, IE, Data);
}

void TArquivosConfMDFe::Assign(const TArquivosConf& DeArquivosConf) {
    TArquivosConf::Assign(DeArquivosConf);
    if (const auto* de = dynamic_cast<const TArquivosConfMDFe*>(&DeArquivosConf))
        CopiarChaves(*this, *de, ChavesArquivos);
}

void TArquivosConfMDFe::GravarIni(TMemIniFile& AIni) const {
    TArquivosConf::GravarIni(AIni);
    if (!FPConfiguracoes.SessaoIni.empty()) GravarChavesIni(AIni, FPConfiguracoes.SessaoIni, *this, ChavesArquivos);
}

void TArquivosConfMDFe::LerIni(const TMemIniFile& AIni) {
    TArquivosConf::LerIni(AIni);
    if (!FPConfiguracoes.SessaoIni.empty()) LerChavesIni(AIni, FPConfiguracoes.SessaoIni, *this, ChavesArquivos);
}

// --- TConfiguracoesMDFe ---

TConfiguracoesMDFe::TConfiguracoesMDFe(TROZuComponent* AOwner) : TConfiguracoes(AOwner) {
    // The parts look up SessaoIni at each save or load, so setting it after the base constructor
    // is early enough.
    SessaoIni = SecaoMDFe;
    WebServices().ResourceName = "ROZuMDFeServicos";
}

// Geral() and Arquivos() downcast unchecked, so these factories must keep returning the MDF-e
// types. Each part receives a reference to this configuration and must not outlive it.
std::unique_ptr<TGeralConf> TConfiguracoesMDFe::InstanciarGeral() { return std::make_unique<TGeralConfMDFe>(*this); }

std::unique_ptr<TArquivosConf> TConfiguracoesMDFe::InstanciarArquivos() {
    return std::make_unique<TArquivosConfMDFe>(*this);
}

}  // namespace mdfe
