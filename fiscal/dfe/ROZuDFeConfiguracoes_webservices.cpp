/*
 * Holds the settings for calling the web services and moves them to and from the INI and other
 * configurations. Proxy, time-out, SSL type and certificate authorities live in ConfSSL(), so the
 * accessors here only forward and a change is seen by whoever else reads that object. State, time
 * zone, authorities and proxy go into the shared sections "DFe" and "Proxy"; the rest goes into
 * the component's own section and is skipped when SessaoIni is empty. The service parameters come
 * apart from this, through LerParams.
 */
#include <filesystem>

#include "fiscal/dfe/ROZuDFeConfiguracoes.h"
#include "fiscal/dfe/ROZuDFeConfiguracoes_ini.h"
#include "fiscal/dfe/ROZuRecursos.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

TWebServicesConf::TWebServicesConf(TConfiguracoes& AConfiguracoes) : FPConfiguracoes(AConfiguracoes) {}

void TWebServicesConf::SetUF(const std::string& Valor) {
    // Only the 27 states: "EX" has no code here, and lower case is not taken.
    const int codigo = SiglaParaCodigoUF(Valor);
    // An unknown state is dropped without an error and both fields keep their old values, so FUF
    // and FUFCodigo stay a matching pair.
    if (codigo <= 0) return;
    FUF = Valor;
    FUFCodigo = codigo;
}

// The number is parsed from the text TipoAmbienteToStr gives, so that text must begin with a
// number; std::stoi raises otherwise.
int TWebServicesConf::AmbienteCodigo() const { return std::stoi(TipoAmbienteToStr(Ambiente)); }

// Zero and negative counts become 5, while 1 and above are kept as given: 0 gives 5, 3 stays 3.
void TWebServicesConf::SetTentativas(int Valor) { FTentativas = Valor <= 0 ? 5 : Valor; }

// The interval has a floor of 1000 and no ceiling: 200 becomes 1000, 1500 stays 1500.
void TWebServicesConf::SetIntervaloTentativas(int Valor) { FIntervaloTentativas = Valor < 1000 ? 1000 : Valor; }

const std::string& TWebServicesConf::ProxyHost() const { return FPConfiguracoes.ConfSSL().ProxyHost; }
void TWebServicesConf::SetProxyHost(const std::string& Valor) { FPConfiguracoes.ConfSSL().ProxyHost = Valor; }
const std::string& TWebServicesConf::ProxyPort() const { return FPConfiguracoes.ConfSSL().ProxyPort; }
void TWebServicesConf::SetProxyPort(const std::string& Valor) { FPConfiguracoes.ConfSSL().ProxyPort = Valor; }
const std::string& TWebServicesConf::ProxyUser() const { return FPConfiguracoes.ConfSSL().ProxyUser; }
void TWebServicesConf::SetProxyUser(const std::string& Valor) { FPConfiguracoes.ConfSSL().ProxyUser = Valor; }
const std::string& TWebServicesConf::ProxyPass() const { return FPConfiguracoes.ConfSSL().ProxyPass; }
void TWebServicesConf::SetProxyPass(const std::string& Valor) { FPConfiguracoes.ConfSSL().ProxyPass = Valor; }
int TWebServicesConf::TimeOut() const { return FPConfiguracoes.ConfSSL().TimeOut; }
void TWebServicesConf::SetTimeOut(int Valor) { FPConfiguracoes.ConfSSL().TimeOut = Valor; }
bool TWebServicesConf::TimeOutPorThread() const { return FPConfiguracoes.ConfSSL().TimeOutPorThread; }
void TWebServicesConf::SetTimeOutPorThread(bool Valor) { FPConfiguracoes.ConfSSL().TimeOutPorThread = Valor; }
TSSLType TWebServicesConf::SSLType() const { return FPConfiguracoes.ConfSSL().SSLType; }
void TWebServicesConf::SetSSLType(TSSLType Valor) { FPConfiguracoes.ConfSSL().SSLType = Valor; }
const std::vector<std::string>& TWebServicesConf::ArquivosCA() const { return FPConfiguracoes.ConfSSL().ArquivosCA; }
void TWebServicesConf::SetArquivosCA(const std::vector<std::string>& Valor) {
    FPConfiguracoes.ConfSSL().ArquivosCA = Valor;
}

std::string TWebServicesConf::LerTextoIniServicos() const {
    const std::string arquivo = Trim(FPConfiguracoes.Arquivos().IniServicos());
    std::error_code ec;
    // With the error_code overload a path that cannot be examined counts as no file instead of
    // raising.
    if (arquivo.empty() || !std::filesystem::is_regular_file(arquivo, ec)) return "";
    return LerArquivoTexto(arquivo);
}

std::string TWebServicesConf::LerTextoRecursoServicos() const { return LerRecurso(ResourceName); }

void TWebServicesConf::LerParams() {
    std::string texto = LerTextoIniServicos();
    // A blank path, a path that is no regular file and a file with no text end here alike, and the
    // built-in resource named by ResourceName is used instead.
    if (texto.empty()) texto = LerTextoRecursoServicos();
    Params.SetText(texto);
}

// Values with a setter go through it, so the SSL ones land in this configuration's ConfSSL(), not
// the source's. A source state that SetUF does not accept leaves the current one. Params is copied
// as it stands, without reading the file or resource again.
void TWebServicesConf::Assign(const TWebServicesConf& DeWebServicesConf) {
    const TWebServicesConf& de = DeWebServicesConf;
    ResourceName = de.ResourceName;
    Visualizar = de.Visualizar;
    SetUF(de.UF());
    Ambiente = de.Ambiente;
    SetProxyHost(de.ProxyHost());
    SetProxyPort(de.ProxyPort());
    SetProxyUser(de.ProxyUser());
    SetProxyPass(de.ProxyPass());
    AguardarConsultaRet = de.AguardarConsultaRet;
    SetTentativas(de.Tentativas());
    SetIntervaloTentativas(de.IntervaloTentativas());
    AjustaAguardaConsultaRet = de.AjustaAguardaConsultaRet;
    Salvar = de.Salvar;
    QuebradeLinha = de.QuebradeLinha;
    SetSSLType(de.SSLType());
    SetTimeOut(de.TimeOut());
    SetTimeOutPorThread(de.TimeOutPorThread());
    SetArquivosCA(de.ArquivosCA());
    Params = de.Params;
    TimeZoneConf.Assign(de.TimeZoneConf);
}

void TWebServicesConf::GravarIni(TMemIniFile& AIni) const {
    AIni.WriteString("DFe", "UF", UF());
    GravarOrdinalIni(AIni, "DFe", "TimeZone.Modo", TimeZoneConf.GetModoDeteccao());
    AIni.WriteString("DFe", "TimeZone.Str", TimeZoneConf.GetTimeZoneStr());
    std::string cas;
    // The separator goes before each name but the first: "a.pem" and "b.pem" are stored as
    // "a.pem;b.pem", the form LerIni splits.
    for (const auto& ca : ArquivosCA()) cas += (cas.empty() ? "" : ";") + ca;
    AIni.WriteString("DFe", "ArquivosCA", cas);

    AIni.WriteString("Proxy", "Servidor", ProxyHost());
    AIni.WriteString("Proxy", "Porta", ProxyPort());
    AIni.WriteString("Proxy", "Usuario", ProxyUser());
    // The proxy password is about to enter the INI object, so it is marked as confidential even if
    // nothing else did so.
    AIni.MarcarSigiloso();
    AIni.WriteString("Proxy", "Senha", FPConfiguracoes.CifrarSenhaIni(ProxyPass()));

    const std::string& secao = FPConfiguracoes.SessaoIni;
    if (secao.empty()) return;
    GravarOrdinalIni(AIni, secao, "Ambiente", Ambiente);
    AIni.WriteBool(secao, "SalvarWS", Salvar);
    AIni.WriteInteger(secao, "Timeout", TimeOut());
    AIni.WriteBool(secao, "TimeoutPorThread", TimeOutPorThread());
    AIni.WriteBool(secao, "Visualizar", Visualizar);
    AIni.WriteBool(secao, "AjustaAguardaConsultaRet", AjustaAguardaConsultaRet);
    AIni.WriteInteger(secao, "AguardarConsultaRet", AguardarConsultaRet);
    AIni.WriteInteger(secao, "IntervaloTentativas", IntervaloTentativas());
    AIni.WriteInteger(secao, "Tentativas", Tentativas());
    GravarOrdinalIni(AIni, secao, "SSLType", SSLType());
    AIni.WriteString(secao, "QuebradeLinha", QuebradeLinha);
}

void TWebServicesConf::LerIni(const TMemIniFile& AIni) {
    SetUF(AIni.ReadString("DFe", "UF", UF()));
    // The last argument is the highest ordinal accepted, so it must follow the enumeration if
    // values are added after tzManual.
    TimeZoneConf.SetModoDeteccao(LerOrdinalIni(AIni, "DFe", "TimeZone.Modo", TimeZoneConf.GetModoDeteccao(), tzManual));
    TimeZoneConf.SetTimeZoneStr(AIni.ReadString("DFe", "TimeZone.Str", TimeZoneConf.GetTimeZoneStr()));
    // A key that is present but empty clears the list; only a missing key keeps the current one.
    if (AIni.ValueExists("DFe", "ArquivosCA")) {
        std::vector<std::string> cas;
        std::string resto = AIni.ReadString("DFe", "ArquivosCA", "");
        // Each turn takes the text before the next semicolon. For "a.pem; b.pem;" the first turn
        // finds position 5 and leaves " b.pem;", the second yields "b.pem" after Trim and leaves
        // nothing. The npos test is needed because npos + 1 wraps to 0, and substr(0) would return
        // the same text for ever.
        for (size_t fim; !resto.empty(); resto = fim == std::string::npos ? "" : resto.substr(fim + 1)) {
            fim = resto.find(';');
            std::string ca = Trim(resto.substr(0, fim));
            if (!ca.empty()) cas.push_back(ca);
        }
        SetArquivosCA(cas);
    }

    SetProxyHost(AIni.ReadString("Proxy", "Servidor", ProxyHost()));
    SetProxyPort(AIni.ReadString("Proxy", "Porta", ProxyPort()));
    SetProxyUser(AIni.ReadString("Proxy", "Usuario", ProxyUser()));
    if (AIni.ValueExists("Proxy", "Senha")) {
        // Older files scrambled it with the configured key, or else with the proxy host.
        const std::string& chave = FPConfiguracoes.ChaveCryptINI;
        // SetProxyHost must already have run, since the host that served as key is the one stored
        // in this same file.
        const std::string legada = Trim(chave).empty() ? ProxyHost() : chave;
        SetProxyPass(FPConfiguracoes.DecifrarSenhaIni(AIni.ReadString("Proxy", "Senha", ""), legada));
    }

    const std::string& secao = FPConfiguracoes.SessaoIni;
    if (secao.empty()) return;
    Ambiente = LerOrdinalIni(AIni, secao, "Ambiente", Ambiente, taHomologacao);
    Salvar = AIni.ReadBool(secao, "SalvarWS", Salvar);
    SetTimeOut(AIni.ReadInteger(secao, "Timeout", TimeOut()));
    SetTimeOutPorThread(AIni.ReadBool(secao, "TimeoutPorThread", TimeOutPorThread()));
    Visualizar = AIni.ReadBool(secao, "Visualizar", Visualizar);
    AjustaAguardaConsultaRet = AIni.ReadBool(secao, "AjustaAguardaConsultaRet", AjustaAguardaConsultaRet);
    AguardarConsultaRet = AIni.ReadInteger(secao, "AguardarConsultaRet", AguardarConsultaRet);
    // The setters apply their limits to file values too: an IntervaloTentativas of 200 is taken as
    // 1000, and a Tentativas of 0 as 5.
    SetIntervaloTentativas(AIni.ReadInteger(secao, "IntervaloTentativas", IntervaloTentativas()));
    SetTentativas(AIni.ReadInteger(secao, "Tentativas", Tentativas()));
    SetSSLType(LerOrdinalIni(AIni, secao, "SSLType", SSLType(), LT_SSHv2));
    QuebradeLinha = AIni.ReadString(secao, "QuebradeLinha", QuebradeLinha);
}
