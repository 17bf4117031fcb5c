/*
 * Keeps the NF-e settings, copies them between configurations and moves them to and from one INI
 * section. Every Assign, GravarIni and LerIni runs the shared base version first and then handles
 * its own values, under the section that SessaoIni names; with an empty section name the NF-e keys
 * are skipped. The folder methods turn stored paths and a model name into a folder through
 * inherited helpers. The configuration builds both parts in its factory overrides and passes
 * itself in, which is how each part reaches the section name, the password cipher and the owner.
 */
#include "fiscal/nfe/ROZuNFeConfiguracoes.h"

#include <cstdio>

#include "fiscal/dfe/ROZuDFe.h"
#include "fiscal/dfe/ROZuDFeConfiguracoes_ini.h"
#include "platform/ini/IniFiles.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

constexpr const char* SecaoNFe = "NFe";
constexpr int DigitosIdCSC = 6;

// The file part's own keys, in the order they are written.
const TChaveIni<TArquivosConfNFe> ChavesArquivos[] = {
    {"SalvarEvento", &TArquivosConfNFe::SalvarEvento},
    {"SalvarApenasNFeProcessadas", &TArquivosConfNFe::SalvarApenasNFeProcessadas},
    {"EmissaoPathNFe", &TArquivosConfNFe::EmissaoPathNFe},
    {"NormatizarMunicipios", &TArquivosConfNFe::NormatizarMunicipios},
    {"PathNFe", &TArquivosConfNFe::PathNFe},
    {"PathInu", &TArquivosConfNFe::PathInu},
    {"PathEvento", &TArquivosConfNFe::PathEvento},
    {"PathArquivoMunicipios", &TArquivosConfNFe::PathArquivoMunicipios},
};

}  // namespace

// --- TGeralConfNFe ---

void TGeralConfNFe::SetModeloDF(TpcnModeloDF Valor) {
    FModeloDF = Valor;
    // Derived here so that model and code cannot drift apart: moNFCe gives 65. Assign and LerIni
    // use this setter for the same reason. std::stoi throws if the model's text does not start
    // with a number.
    FModeloDFCodigo = std::stoi(ModeloDFToStr(Valor));
}

void TGeralConfNFe::SetIdCSC(const std::string& Valor) {
    // The raw text is compared, so an empty identifier on a fresh object stays empty instead of
    // becoming 000000.
    if (Valor == FIdCSC) return;
    int32_t numero = 0;
    if (!TentarTextoParaInteiro(Trim(Valor), numero)) numero = 0;
    // At least six digits: a longer identifier is kept whole.
    char texto[16];
    // "36" becomes "000036". An int32_t takes at most 11 characters with its sign, so 16 bytes
    // hold any value and the terminator.
    std::snprintf(texto, sizeof texto, "%0*d", DigitosIdCSC, numero);
    FIdCSC = texto;
}

void TGeralConfNFe::SetCSC(const std::string& Valor) {
    if (Valor != FCSC) FCSC = Trim(Valor);
}

void TGeralConfNFe::Assign(const TGeralConf& DeGeralConf) {
    TGeralConf::Assign(DeGeralConf);
    // A source that is only the shared type gives null here; the shared settings are then copied
    // and the NF-e ones stay untouched.
    const auto* de = dynamic_cast<const TGeralConfNFe*>(&DeGeralConf);
    if (!de) return;
    SetModeloDF(de->ModeloDF());
    VersaoDF = de->VersaoDF;
    AtualizarXMLCancelado = de->AtualizarXMLCancelado;
    SetIdCSC(de->IdCSC());
    SetCSC(de->CSC());
    VersaoQRCode = de->VersaoQRCode;
    CamposFatObrigatorios = de->CamposFatObrigatorios;
    ForcarGerarTagRejeicao938 = de->ForcarGerarTagRejeicao938;
}

void TGeralConfNFe::GravarIni(TMemIniFile& AIni) const {
    TGeralConf::GravarIni(AIni);
    const std::string& secao = FPConfiguracoes.SessaoIni;
    if (secao.empty()) return;
    AIni.WriteString(secao, "IdCSC", FIdCSC);
    // The security code signs the NFC-e QR codes: kept encrypted, in an owner-only file.
    AIni.MarcarSigiloso();
    AIni.WriteString(secao, "CSC", FPConfiguracoes.CifrarSenhaIni(FCSC));
    GravarOrdinalIni(AIni, secao, "ModeloDF", FModeloDF);
    GravarOrdinalIni(AIni, secao, "VersaoDF", VersaoDF);
    AIni.WriteBool(secao, "AtualizarXMLCancelado", AtualizarXMLCancelado);
    GravarOrdinalIni(AIni, secao, "VersaoQRCode", VersaoQRCode);
    AIni.WriteBool(secao, "CamposFatObrigatorios", CamposFatObrigatorios);
    GravarOrdinalIni(AIni, secao, "TagNT2018005", ForcarGerarTagRejeicao938);
}

void TGeralConfNFe::LerIni(const TMemIniFile& AIni) {
    TGeralConf::LerIni(AIni);
    const std::string& secao = FPConfiguracoes.SessaoIni;
    if (secao.empty()) return;
    SetIdCSC(AIni.ReadString(secao, "IdCSC", FIdCSC));
    // Without the existence check, a missing key would be handled as an empty text and passed to
    // SetCSC in place of the code already held.
    if (AIni.ValueExists(secao, "CSC")) SetCSC(FPConfiguracoes.DecifrarSenhaIni(AIni.ReadString(secao, "CSC", ""), ""));
    // Goes through the setter so that the numeric code follows the model read.
    SetModeloDF(LerOrdinalIni(AIni, secao, "ModeloDF", FModeloDF, moNFCe));
    VersaoDF = LerOrdinalIni(AIni, secao, "VersaoDF", VersaoDF, ve400);
    AtualizarXMLCancelado = AIni.ReadBool(secao, "AtualizarXMLCancelado", AtualizarXMLCancelado);
    VersaoQRCode = LerOrdinalIni(AIni, secao, "VersaoQRCode", VersaoQRCode, veqr200);
    CamposFatObrigatorios = AIni.ReadBool(secao, "CamposFatObrigatorios", CamposFatObrigatorios);
    ForcarGerarTagRejeicao938 = LerOrdinalIni(AIni, secao, "TagNT2018005", ForcarGerarTagRejeicao938, fgtSempre);
}

// --- TArquivosConfNFe ---

std::string TArquivosConfNFe::NomeModelo(int Modelo) const {
    switch (Modelo) {
        case 0:
            // Code 0 asks the owning component on each call, so the name follows its current
            // model.
            return FPConfiguracoes.Owner() ? FPConfiguracoes.Owner()->GetNomeModeloDFe() : ModeloDFToNome(moNFe);
        case 55:
            return ModeloDFToNome(moNFe);
        case 65:
            return ModeloDFToNome(moNFCe);
        default:
            return "";
    }
}

std::string TArquivosConfNFe::GetPathNFe(TDateTime Data, const std::string& CNPJ, const std::string& IE, int Modelo) {
    const std::string modelo = NomeModelo(Modelo);
    return GetPath(PathNFe, modelo, CNPJ, IE, Data, modelo);
}

std::string TArquivosConfNFe::GetPathInu(const std::string& CNPJ, const std::string& IE) {
    return GetPath(PathInu, "Inu", CNPJ, IE, 0, "");
}

std::string TArquivosConfNFe::GetPathEvento(TpcnTpEvento tipoEvento, const std::string& CNPJ, const std::string& IE,
                                            TDateTime Data) {
    return PastaEvento(PathEvento, tipoEvento, CNPJ, IE, Data);
}

void TArquivosConfNFe::Assign(const TArquivosConf& DeArquivosConf) {
    TArquivosConf::Assign(DeArquivosConf);
    // The table drives copying, saving and loading alike: a new file setting needs one line in
    // ChavesArquivos to take part in all three.
    if (const auto* de = dynamic_cast<const TArquivosConfNFe*>(&DeArquivosConf))
        CopiarChaves(*this, *de, ChavesArquivos);
}

void TArquivosConfNFe::GravarIni(TMemIniFile& AIni) const {
    TArquivosConf::GravarIni(AIni);
    if (!FPConfiguracoes.SessaoIni.empty()) GravarChavesIni(AIni, FPConfiguracoes.SessaoIni, *this, ChavesArquivos);
}

void TArquivosConfNFe::LerIni(const TMemIniFile& AIni) {
    TArquivosConf::LerIni(AIni);
    if (!FPConfiguracoes.SessaoIni.empty()) LerChavesIni(AIni, FPConfiguracoes.SessaoIni, *this, ChavesArquivos);
}

// --- TConfiguracoesNFe ---

TConfiguracoesNFe::TConfiguracoesNFe(TROZuComponent* AOwner) : TConfiguracoes(AOwner) {
    // The parts read SessaoIni at each save or load, so a later change of it moves the NF-e keys
    // to another section.
    SessaoIni = SecaoNFe;
    WebServices().ResourceName = "ROZuNFeServicos";
}

// Geral() downcasts with static_cast, so the object made here must be a TGeralConfNFe or derive
// from it; the same holds for Arquivos() and the factory below.
std::unique_ptr<TGeralConf> TConfiguracoesNFe::InstanciarGeral() { return std::make_unique<TGeralConfNFe>(*this); }

std::unique_ptr<TArquivosConf> TConfiguracoesNFe::InstanciarArquivos() {
    return std::make_unique<TArquivosConfNFe>(*this);
}

}  // namespace nfe
