/*
 * Builds the five settings parts of a document component on first use, passes copying and INI
 * reading and writing on to them in a fixed order, and encrypts the secrets they store. Each part
 * holds a reference back to its TConfiguracoes, through which it finds the INI section, the cipher
 * and the signing settings. Those signing settings live in the owner's facade when there is an
 * owner, so a kind set here changes what the facade uses. The general part keeps a preset name
 * beside the three kinds and recomputes it when one of them changes.
 */
#include "fiscal/dfe/ROZuDFeConfiguracoes.h"

#include <filesystem>

#include "fiscal/dfe/ROZuDFe.h"
#include "fiscal/dfe/ROZuDFeConfiguracoes_ini.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/xml/ROZuException.h"
#include "fiscal/xml/pcnGerador.h"
#include "platform/certstore/ROZuSegredo.h"
#include "platform/rtl/Arquivos.h"

namespace {

// Rows are matched on all three kinds, because libCapicom and libCapicomSoapHttp differ in the
// HTTP kind alone. No two rows hold the same three kinds, so RecalcularSSLLib finds one match at
// most; a new row must keep that true.
struct TPresetSSL {
    TSSLLib Lib;
    TSSLCryptLib Crypt;
    TSSLHttpLib Http;
    TSSLXmlSignLib XmlSign;
};

// One row per preset; libCustom has none and keeps the kinds.
constexpr TPresetSSL PresetsSSL[] = {
    {libNone, cryNone, httpNone, xsNone},
    {libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
    {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
    {libCapicomSoapHttp, cryCapicom, httpIndy, xsMsXmlCapicom},
    {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2},
};

// A format without any of these fields would print the same text for every alert, so
// FormatoAlerta() treats it as unset.
constexpr const char* CamposAlerta[] = {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"};

}  // namespace

// --- TConfiguracoes ---

TConfiguracoes::TConfiguracoes(TROZuComponent* AOwner) {
    // A null owner is accepted and leaves FOwner null. A component of another type is refused at
    // once, because the facade is later reached through FOwner with no check but the one for null.
    if (AOwner) {
        FOwner = dynamic_cast<TROZuDFe*>(AOwner);
        if (!FOwner) throw VIVOvOVaRuruvizir("Owner de TConfiguracoes deve ser do tipo TROZuDFe");
    }
}

TConfiguracoes::TConfiguracoes(TROZuComponent* AOwner, const std::string& aSessaoIni) : TConfiguracoes(AOwner) {
    SessaoIni = aSessaoIni;
}

TConfiguracoes::~TConfiguracoes() = default;

TDFeSSL* TConfiguracoes::SSL() const { return FOwner ? &FOwner->FacadeSSL() : nullptr; }

// Callers use the same settings type in both cases, so the parts need not know whether there is an
// owner.
TDFeSSLConf& TConfiguracoes::ConfSSL() { return FOwner ? FOwner->FacadeSSL() : FConfSSL; }

const TDFeSSLConf& TConfiguracoes::ConfSSL() const { return FOwner ? FOwner->FacadeSSL() : FConfSSL; }

void TConfiguracoes::CriarPartes() const {
    if (FGeral) return;
    // The factories are virtual and this runs only once construction is over, so a derived configuration's
    // parts are the ones made.
    auto& eu = const_cast<TConfiguracoes&>(*this);
    // The order counts: while one factory runs, only the parts assigned before it can be reached
    // through their accessors. A non-null FGeral makes later calls return at once.
    FGeral = eu.InstanciarGeral();
    FWebServices = eu.InstanciarWebServices();
    FCertificados = eu.InstanciarCertificados();
    FArquivos = eu.InstanciarArquivos();
    FRespTec = eu.InstanciarRespTec();
}

TGeralConf& TConfiguracoes::Geral() const {
    CriarPartes();
    return *FGeral;
}
TWebServicesConf& TConfiguracoes::WebServices() const {
    CriarPartes();
    return *FWebServices;
}
TCertificadosConf& TConfiguracoes::Certificados() const {
    CriarPartes();
    return *FCertificados;
}
TArquivosConf& TConfiguracoes::Arquivos() const {
    CriarPartes();
    return *FArquivos;
}
TRespTecConf& TConfiguracoes::RespTec() const {
    CriarPartes();
    return *FRespTec;
}

std::unique_ptr<TGeralConf> TConfiguracoes::InstanciarGeral() { return std::make_unique<TGeralConf>(*this); }
std::unique_ptr<TWebServicesConf> TConfiguracoes::InstanciarWebServices() {
    return std::make_unique<TWebServicesConf>(*this);
}
std::unique_ptr<TCertificadosConf> TConfiguracoes::InstanciarCertificados() {
    return std::make_unique<TCertificadosConf>(*this);
}
std::unique_ptr<TArquivosConf> TConfiguracoes::InstanciarArquivos() { return std::make_unique<TArquivosConf>(*this); }
std::unique_ptr<TRespTecConf> TConfiguracoes::InstanciarRespTec() { return std::make_unique<TRespTecConf>(*this); }

// SessaoIni, ChaveCryptINI and PastaChaveSegredos are not copied, so the target keeps its own INI
// section and key.
void TConfiguracoes::Assign(const TConfiguracoes& DeConfiguracoes) {
    // Copying onto itself would lose data: TArquivosConf::Assign clears its folder order before
    // reading the source's.
    if (&DeConfiguracoes == this) return;
    Geral().Assign(DeConfiguracoes.Geral());
    WebServices().Assign(DeConfiguracoes.WebServices());
    Certificados().Assign(DeConfiguracoes.Certificados());
    Arquivos().Assign(DeConfiguracoes.Arquivos());
    RespTec().Assign(DeConfiguracoes.RespTec());
}

void TConfiguracoes::GravarIni(TMemIniFile& AIni) const {
    Geral().GravarIni(AIni);
    WebServices().GravarIni(AIni);
    Certificados().GravarIni(AIni);
    Arquivos().GravarIni(AIni);
    RespTec().GravarIni(AIni);
}

void TConfiguracoes::LerIni(const TMemIniFile& AIni) {
    Geral().LerIni(AIni);
    WebServices().LerIni(AIni);
    Certificados().LerIni(AIni);
    Arquivos().LerIni(AIni);
    RespTec().LerIni(AIni);
}

void TConfiguracoes::LerParams(const std::string& NomeArqParams) {
    // The empty name is tested first, and a folder of that name is refused like a missing file.
    // Params is replaced only after this check, so a wrong name leaves the old table in place.
    if (NomeArqParams.empty() || !std::filesystem::is_regular_file(NomeArqParams))
        throw VIVOvOVaRuruvizir("Arquivo de Parâmetro não encontrado: " + NomeArqParams);
    WebServices().Params.SetText(LerArquivoTexto(NomeArqParams));
}

// The cipher is built on each call from the current PastaChaveSegredos and ChaveCryptINI, so both
// must be set before the INI is read or written. An empty password stays an empty value, and
// DecifrarSenhaIni mirrors that.
std::string TConfiguracoes::CifrarSenhaIni(const std::string& Senha) const {
    if (Senha.empty()) return "";
    return TROZuSegredo(PastaChaveSegredos, ChaveCryptINI).Cifrar(Senha);
}

std::string TConfiguracoes::DecifrarSenhaIni(const std::string& Valor, const std::string& ChaveLegada) const {
    if (Valor.empty()) return "";
    return TROZuSegredo(PastaChaveSegredos, ChaveCryptINI).Decifrar(Valor, ChaveLegada);
}

// --- TGeralConf ---

TGeralConf::TGeralConf(TConfiguracoes& AConfiguracoes) : FPConfiguracoes(AConfiguracoes) {}

// Applies the three kinds of a preset as one step, with recomputing switched off so that the
// half-changed mixtures in between are not named. For libCustom no row matches, so the kinds stay
// and only the name changes.
void TGeralConf::SetSSLLib(TSSLLib Valor) {
    FRecalculando = false;
    try {
        for (const auto& p : PresetsSSL)
            if (p.Lib == Valor) {
                SetSSLCryptLib(p.Crypt);
                SetSSLHttpLib(p.Http);
                SetSSLXmlSignLib(p.XmlSign);
            }
    } catch (...) {
        // A kind may be refused after earlier ones were accepted. The name is then recomputed from
        // the kinds now in force, and the caller still gets the exception.
        FRecalculando = true;
        RecalcularSSLLib();
        throw;
    }
    FRecalculando = true;
    FSSLLib = Valor;
}

// The kinds are read from the shared settings each time, while FSSLLib is stored here and
// refreshed only by this class's setters.
TSSLCryptLib TGeralConf::SSLCryptLib() const { return FPConfiguracoes.ConfSSL().SSLCryptLib(); }
TSSLHttpLib TGeralConf::SSLHttpLib() const { return FPConfiguracoes.ConfSSL().SSLHttpLib(); }
TSSLXmlSignLib TGeralConf::SSLXmlSignLib() const { return FPConfiguracoes.ConfSSL().SSLXmlSignLib(); }

// With an owner the facade swaps its back-end, or refuses the kind and keeps the preset as it was.
void TGeralConf::SetSSLCryptLib(TSSLCryptLib Valor) {
    FPConfiguracoes.ConfSSL().SetSSLCryptLib(Valor);
    // Not reached when the kind is refused, so the preset name changes only together with a kind
    // that was taken.
    if (FRecalculando) RecalcularSSLLib();
}

void TGeralConf::SetSSLHttpLib(TSSLHttpLib Valor) {
    FPConfiguracoes.ConfSSL().SetSSLHttpLib(Valor);
    if (FRecalculando) RecalcularSSLLib();
}

void TGeralConf::SetSSLXmlSignLib(TSSLXmlSignLib Valor) {
    FPConfiguracoes.ConfSSL().SetSSLXmlSignLib(Valor);
    if (FRecalculando) RecalcularSSLLib();
}

// Starting from libOpenSSL, setting httpWinHttp gives cryOpenSSL, httpWinHttp and xsLibXml2, which
// no row holds, so the name becomes libCustom. Setting cryWinCrypt next completes the last row,
// and the name becomes libWinCrypt.
void TGeralConf::RecalcularSSLLib() {
    FSSLLib = libCustom;
    for (const auto& p : PresetsSSL)
        if (p.Crypt == SSLCryptLib() && p.Http == SSLHttpLib() && p.XmlSign == SSLXmlSignLib()) {
            FSSLLib = p.Lib;
            return;
        }
}

// Goes through the text form of the code, because the ordinal of the enumeration need not equal
// it.
int TGeralConf::FormaEmissaoCodigo() const { return std::stoi(TipoEmissaoToStr(FormaEmissao)); }

std::string TGeralConf::FormatoAlerta() const {
    for (const char* campo : CamposAlerta)
        if (FFormatoAlerta.find(campo) != std::string::npos) return FFormatoAlerta;
    return FormatoAlertaPadrao;
}

void TGeralConf::Assign(const TGeralConf& DeGeralConf) {
    SetSSLCryptLib(DeGeralConf.SSLCryptLib());
    SetSSLHttpLib(DeGeralConf.SSLHttpLib());
    SetSSLXmlSignLib(DeGeralConf.SSLXmlSignLib());
    // The setters above have already named the copied kinds. This call takes over the source's own
    // name, which for libCustom touches no kind.
    SetSSLLib(DeGeralConf.SSLLib());
    FormaEmissao = DeGeralConf.FormaEmissao;
    Salvar = DeGeralConf.Salvar;
    ExibirErroSchema = DeGeralConf.ExibirErroSchema;
    SetFormatoAlerta(DeGeralConf.FormatoAlerta());
    RetirarAcentos = DeGeralConf.RetirarAcentos;
    RetirarEspacos = DeGeralConf.RetirarEspacos;
    IdentarXML = DeGeralConf.IdentarXML;
    ValidarDigest = DeGeralConf.ValidarDigest;
}

void TGeralConf::GravarIni(TMemIniFile& AIni) const {
    // The kinds go into the fixed section "DFe" before SessaoIni is tested, so they are saved even
    // when the component has no section of its own.
    GravarOrdinalIni(AIni, "DFe", "SSLCryptLib", SSLCryptLib());
    GravarOrdinalIni(AIni, "DFe", "SSLHttpLib", SSLHttpLib());
    GravarOrdinalIni(AIni, "DFe", "SSLXmlSignLib", SSLXmlSignLib());
    const std::string& secao = FPConfiguracoes.SessaoIni;
    if (secao.empty()) return;
    GravarOrdinalIni(AIni, secao, "FormaEmissao", FormaEmissao);
    // The key differs from "SalvarArq", which TArquivosConf writes for its own Salvar into the
    // same section.
    AIni.WriteBool(secao, "SalvarGer", Salvar);
    AIni.WriteBool(secao, "ExibirErroSchema", ExibirErroSchema);
    AIni.WriteString(secao, "FormatoAlerta", FormatoAlerta());
    AIni.WriteBool(secao, "RetirarAcentos", RetirarAcentos);
    AIni.WriteBool(secao, "RetirarEspacos", RetirarEspacos);
    AIni.WriteBool(secao, "IdentarXML", IdentarXML);
    AIni.WriteBool(secao, "ValidarDigest", ValidarDigest);
}

void TGeralConf::LerIni(const TMemIniFile& AIni) {
    SetSSLCryptLib(LerOrdinalIni(AIni, "DFe", "SSLCryptLib", SSLCryptLib(), cryWinCrypt));
    SetSSLHttpLib(LerOrdinalIni(AIni, "DFe", "SSLHttpLib", SSLHttpLib(), httpIndy));
    SetSSLXmlSignLib(LerOrdinalIni(AIni, "DFe", "SSLXmlSignLib", SSLXmlSignLib(), xsLibXml2));
    const std::string& secao = FPConfiguracoes.SessaoIni;
    if (secao.empty()) return;
    FormaEmissao = LerOrdinalIni(AIni, secao, "FormaEmissao", FormaEmissao, teOffLine);
    Salvar = AIni.ReadBool(secao, "SalvarGer", Salvar);
    ExibirErroSchema = AIni.ReadBool(secao, "ExibirErroSchema", ExibirErroSchema);
    // When the key is missing, the effective format is stored back, so a stored text without alert
    // fields is replaced by the default.
    SetFormatoAlerta(AIni.ReadString(secao, "FormatoAlerta", FormatoAlerta()));
    RetirarAcentos = AIni.ReadBool(secao, "RetirarAcentos", RetirarAcentos);
    RetirarEspacos = AIni.ReadBool(secao, "RetirarEspacos", RetirarEspacos);
    IdentarXML = AIni.ReadBool(secao, "IdentarXML", IdentarXML);
    ValidarDigest = AIni.ReadBool(secao, "ValidarDigest", ValidarDigest);
}

// --- TRespTecConf ---

void TRespTecConf::Assign(const TRespTecConf& DeRespTecConf) {
    IdCSRT = DeRespTecConf.IdCSRT;
    CSRT = DeRespTecConf.CSRT;
}

void TRespTecConf::GravarIni(TMemIniFile& AIni) const {
    const std::string& secao = FPConfiguracoes.SessaoIni;
    if (secao.empty()) return;
    AIni.WriteInteger(secao, "IdCSRT", IdCSRT);
    // The technical responsible's code is a secret like the passwords: kept encrypted, in an owner-only file.
    AIni.MarcarSigiloso();
    AIni.WriteString(secao, "CSRT", FPConfiguracoes.CifrarSenhaIni(CSRT));
}

void TRespTecConf::LerIni(const TMemIniFile& AIni) {
    const std::string& secao = FPConfiguracoes.SessaoIni;
    if (secao.empty()) return;
    IdCSRT = AIni.ReadInteger(secao, "IdCSRT", IdCSRT);
    // The test tells a missing key from an empty value: without the key the current CSRT stays,
    // while an empty value clears it. No legacy key is passed for this secret.
    if (AIni.ValueExists(secao, "CSRT"))
        CSRT = FPConfiguracoes.DecifrarSenhaIni(AIni.ReadString(secao, "CSRT", ""), "");
}

void CopiarOpcoesGerador(const TConfiguracoes& Config, TGeradorOpcoes& Opcoes) {
    // Taken through the accessor, so the writer gets the default format when the stored one names
    // no alert field.
    Opcoes.FormatoAlerta = Config.Geral().FormatoAlerta();
    Opcoes.RetirarAcentos = Config.Geral().RetirarAcentos;
    Opcoes.RetirarEspacos = Config.Geral().RetirarEspacos;
    Opcoes.IdentarXML = Config.Geral().IdentarXML;
    Opcoes.FusoHorario.Assign(Config.WebServices().TimeZoneConf);
}
