#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fiscal/dfe/ROZuComponent.h"
#include "fiscal/dfe/ROZuDFeSSLConf.h"
#include "fiscal/xml/ROZuDFeSSLTipos.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

class TConfiguracoes;
class TDFeSSL;
class TMemIniFile;
class TROZuDFe;

// The settings of one document component, in five parts. The settings the component's signing and send facade
// works with (back-end kinds, proxy, time-outs, protocol, trusted authorities, certificate password) are held
// once, in the facade's settings (TDFeSSLConf): those of the owner's facade, or without an owner the
// configuration's own. The certificate source is the one configured: each change of it is handed to the facade,
// whose source in use follows its loads. GravarIni/LerIni write and read the INI keys of the sections "DFe",
// "Proxy" and SessaoIni (Booleans as 1/0, enumerations as ordinals; the component section is skipped when
// SessaoIni is empty). Passwords go into the INI encrypted (TROZuSegredo, with ChaveCryptINI when set), and an
// INI that receives the certificate or a password is marked to be saved readable by its owner only; older Base64
// or scrambled values are still read.

// --- General settings and the choice of back-ends ---
class TGeralConf {
public:
    explicit TGeralConf(TConfiguracoes& AConfiguracoes);
    virtual ~TGeralConf() = default;
    TGeralConf(const TGeralConf&) = delete;
    TGeralConf& operator=(const TGeralConf&) = delete;

    static constexpr const char* FormatoAlertaPadrao = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";

    // A preset of the three kinds (libCustom keeps them); setting a kind recomputes the preset that matches.
    // The kinds are the facade's settings.
    TSSLLib SSLLib() const { return FSSLLib; }
    void SetSSLLib(TSSLLib Valor);
    TSSLCryptLib SSLCryptLib() const;
    void SetSSLCryptLib(TSSLCryptLib Valor);
    TSSLHttpLib SSLHttpLib() const;
    void SetSSLHttpLib(TSSLHttpLib Valor);
    TSSLXmlSignLib SSLXmlSignLib() const;
    void SetSSLXmlSignLib(TSSLXmlSignLib Valor);

    TpcnTipoEmissao FormaEmissao = teNormal;
    int FormaEmissaoCodigo() const;  // the emission type's code: teNormal gives 1
    bool Salvar = true;              // save the request and reply payloads of the web-service calls
    bool ExibirErroSchema = true;
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool IdentarXML = false;
    bool ValidarDigest = true;

    // The stored format when it names at least one of the alert fields, else the default format.
    std::string FormatoAlerta() const;
    void SetFormatoAlerta(const std::string& Valor) { FFormatoAlerta = Valor; }

    virtual void Assign(const TGeralConf& DeGeralConf);
    virtual void GravarIni(TMemIniFile& AIni) const;
    virtual void LerIni(const TMemIniFile& AIni);

protected:
    TConfiguracoes& FPConfiguracoes;

private:
    void RecalcularSSLLib();

    TSSLLib FSSLLib = libNone;
    bool FRecalculando = true;  // false while a preset sets the three kinds
    std::string FFormatoAlerta = FormatoAlertaPadrao;
};

// --- Web services ---
class TWebServicesConf {
public:
    explicit TWebServicesConf(TConfiguracoes& AConfiguracoes);
    virtual ~TWebServicesConf() = default;
    TWebServicesConf(const TWebServicesConf&) = delete;
    TWebServicesConf& operator=(const TWebServicesConf&) = delete;

    // One of the 27 state abbreviations, exactly (upper case); anything else leaves UF and UFCodigo as they are.
    const std::string& UF() const { return FUF; }
    void SetUF(const std::string& Valor);
    int UFCodigo() const { return FUFCodigo; }

    TpcnTipoAmbiente Ambiente = taHomologacao;
    int AmbienteCodigo() const;  // 1 production, 2 homologation
    bool Visualizar = false;
    int AguardarConsultaRet = 0;  // ms
    bool AjustaAguardaConsultaRet = false;
    bool Salvar = false;  // save the SOAP envelopes of requests and replies
    TStringList Params;   // the services table text; filled by LerParams when empty
    std::string QuebradeLinha = "|";
    TTimeZoneConf TimeZoneConf;
    std::string ResourceName = "ROZuServicos";

    int Tentativas() const { return FTentativas; }
    void SetTentativas(int Valor);  // 0 or less becomes 5
    int IntervaloTentativas() const { return FIntervaloTentativas; }
    void SetIntervaloTentativas(int Valor);  // never below 1000 ms

    // The facade's settings.
    const std::string& ProxyHost() const;
    void SetProxyHost(const std::string& Valor);
    const std::string& ProxyPort() const;
    void SetProxyPort(const std::string& Valor);
    const std::string& ProxyUser() const;
    void SetProxyUser(const std::string& Valor);
    const std::string& ProxyPass() const;
    void SetProxyPass(const std::string& Valor);
    int TimeOut() const;
    void SetTimeOut(int Valor);
    bool TimeOutPorThread() const;
    void SetTimeOutPorThread(bool Valor);
    TSSLType SSLType() const;
    void SetSSLType(TSSLType Valor);
    // Extra trusted authorities for the servers (PEM files or hashed folders), beside the system's store: the
    // authorities' chain is not in Debian's store. Kept in the INI as one ";"-separated value.
    const std::vector<std::string>& ArquivosCA() const;
    void SetArquivosCA(const std::vector<std::string>& Valor);

    // The content of the services file named by Arquivos.IniServicos when it exists, else ''.
    virtual std::string LerTextoIniServicos() const;
    // The built-in table named ResourceName; VIVOvOVaRuruvizir "Recurso não encontrado: ..." when none.
    virtual std::string LerTextoRecursoServicos() const;
    // Params := the services file, or the built-in table when there is no file.
    virtual void LerParams();

    virtual void Assign(const TWebServicesConf& DeWebServicesConf);
    virtual void GravarIni(TMemIniFile& AIni) const;
    virtual void LerIni(const TMemIniFile& AIni);

protected:
    TConfiguracoes& FPConfiguracoes;

private:
    std::string FUF = "SP";
    int FUFCodigo = 35;
    int FTentativas = 5;
    int FIntervaloTentativas = 1000;
};

// --- Certificate source ---
class TCertificadosConf {
public:
    explicit TCertificadosConf(TConfiguracoes& AConfiguracoes);
    virtual ~TCertificadosConf() = default;
    TCertificadosConf(const TCertificadosConf&) = delete;
    TCertificadosConf& operator=(const TCertificadosConf&) = delete;

    // The source configured: each is stored and handed to the facade when it changes.
    const std::string& URLPFX() const { return FURLPFX; }
    void SetURLPFX(const std::string& Valor);
    const std::string& ArquivoPFX() const { return FArquivoPFX; }
    void SetArquivoPFX(const std::string& Valor);
    const std::string& DadosPFX() const { return FDadosPFX; }  // the PFX bytes
    void SetDadosPFX(const std::string& Valor);
    const std::string& NumeroSerie() const { return FNumeroSerie; }
    void SetNumeroSerie(const std::string& Valor);  // blanks removed, upper-cased
    // The password: the facade's setting.
    std::string Senha() const;
    void SetSenha(const std::string& Valor);

    bool VerificarValidade = true;  // the web-service calls refuse an expired certificate

    virtual void Assign(const TCertificadosConf& DeCertificadosConf);
    virtual void GravarIni(TMemIniFile& AIni) const;
    virtual void LerIni(const TMemIniFile& AIni);

protected:
    TConfiguracoes& FPConfiguracoes;

private:
    std::string FURLPFX, FArquivoPFX, FDadosPFX, FNumeroSerie;
};

// --- Folders ---
enum TTagOrdenacaoPath { opNenhum, opCNPJ, opModelo, opData, opLiteral, opIE };

class TOrdenacaoPathItem {
public:
    TTagOrdenacaoPath Item = opNenhum;
    void Assign(const TOrdenacaoPathItem& Origem) { Item = Origem.Item; }
    // "(nenhum)", "CNPJ", "Modelo", "Data", "Literal", "IE".
    std::string GetDisplayName() const;
};

class TOrdenacaoPath : public VERIdOrovizIdoz<TOrdenacaoPathItem> {
public:
    TOrdenacaoPathItem& Items(int Index) { return GetItem(Index); }
    const TOrdenacaoPathItem& Items(int Index) const { return GetItem(Index); }
    void SetItems(int Index, const TOrdenacaoPathItem& Valor) { SetItem(Index, Valor); }
};

class TDownloadConf {
public:
    std::string PathDownload;
    bool SepararPorNome = false;
    void Assign(const TDownloadConf& Origem) { *this = Origem; }
};

// Folders end in "/" when read (a "\" left by older settings counts as a delimiter). With an owner, an empty
// PathSalvar reads as the folder beside the program + "Docs", an empty PathSchemas as the installation folder
// + "Schemas", an empty IniServicos as the folder beside the program + ResourceName + ".ini"; the default is
// kept once read.
class TArquivosConf {
public:
    explicit TArquivosConf(TConfiguracoes& AConfiguracoes);
    virtual ~TArquivosConf() = default;
    TArquivosConf(const TArquivosConf&) = delete;
    TArquivosConf& operator=(const TArquivosConf&) = delete;

    std::string PathSalvar() const;
    void SetPathSalvar(const std::string& Valor) { FPathSalvar = Valor; }
    std::string PathSchemas() const;
    void SetPathSchemas(const std::string& Valor) { FPathSchemas = Valor; }
    std::string IniServicos() const;
    void SetIniServicos(const std::string& Valor) { FIniServicos = Valor; }

    bool Salvar = true;
    bool AdicionarLiteral = false;
    bool SepararPorCNPJ = false;
    bool SepararPorIE = false;
    bool SepararPorModelo = false;
    bool SepararPorAno = false;
    bool SepararPorMes() const { return FSepararPorMes; }
    void SetSepararPorMes(bool Valor);  // false also clears SepararPorDia
    bool SepararPorDia() const { return FSepararPorDia; }
    void SetSepararPorDia(bool Valor);  // true also sets SepararPorMes
    // The order of the sub-folders; filled from the switches by the first GetPath that finds it empty.
    TOrdenacaoPath OrdenacaoPath;
    TDownloadConf DownloadDFe;

    // The folder of a document, created with its parents when missing (EInOutError when that fails): APath
    // or PathSalvar, then the parts of OrdenacaoPath (CNPJ digits, IE digits, model, date, literal). A Data
    // of 0 means now.
    virtual std::string GetPath(const std::string& APath, const std::string& ALiteral, const std::string& CNPJ = "",
                                const std::string& IE = "", TDateTime Data = 0, const std::string& ModeloDescr = "");
    std::string GetPathDownload(const std::string& xNome = "", const std::string& CNPJ = "", const std::string& IE = "",
                                TDateTime Data = 0);
    std::string GetPathDownloadEvento(TpcnTpEvento tipoEvento, const std::string& xNome = "",
                                      const std::string& CNPJ = "", const std::string& IE = "", TDateTime Data = 0);

    virtual void Assign(const TArquivosConf& DeArquivosConf);
    virtual void GravarIni(TMemIniFile& AIni) const;
    virtual void LerIni(const TMemIniFile& AIni);

protected:
    // The event folder below Base (GetPath with the literal "Evento"); with AdicionarLiteral the short name of the
    // event kind is one more level, created when missing.
    std::string PastaEvento(const std::string& Base, TpcnTpEvento tipoEvento, const std::string& CNPJ,
                            const std::string& IE, TDateTime Data);

    TConfiguracoes& FPConfiguracoes;

private:
    std::string PastaBaseDownload(const std::string& xNome);

    mutable std::string FPathSalvar, FPathSchemas, FIniServicos;
    bool FSepararPorMes = false;
    bool FSepararPorDia = false;
};

// --- Technical responsible ---
class TRespTecConf {
public:
    explicit TRespTecConf(TConfiguracoes& AConfiguracoes) : FPConfiguracoes(AConfiguracoes) {}
    virtual ~TRespTecConf() = default;
    TRespTecConf(const TRespTecConf&) = delete;
    TRespTecConf& operator=(const TRespTecConf&) = delete;

    int IdCSRT = 0;
    std::string CSRT;

    virtual void Assign(const TRespTecConf& DeRespTecConf);
    virtual void GravarIni(TMemIniFile& AIni) const;
    virtual void LerIni(const TMemIniFile& AIni);

protected:
    TConfiguracoes& FPConfiguracoes;
};

// The five parts, created through the Instanciar* factories in the order Geral, WebServices, Certificados,
// Arquivos, RespTec the first time any part is reached (after construction, so that a derived configuration's
// factories are the ones used; a derived constructor may already reach the parts). The owner, when given,
// must be a document component (TROZuDFe), else VIVOvOVaRuruvizir "Owner de TConfiguracoes deve ser do tipo
// TROZuDFe"; it must outlive the configuration.
class TConfiguracoes : public TROZuComponent {
public:
    explicit TConfiguracoes(TROZuComponent* AOwner = nullptr);
    TConfiguracoes(TROZuComponent* AOwner, const std::string& aSessaoIni);
    ~TConfiguracoes() override;

    TROZuDFe* Owner() const { return FOwner; }
    // The owner's facade, or null without an owner.
    TDFeSSL* SSL() const;
    // The facade's settings: the owner's facade, or without an owner the configuration's own.
    TDFeSSLConf& ConfSSL();
    const TDFeSSLConf& ConfSSL() const;

    TGeralConf& Geral() const;
    TWebServicesConf& WebServices() const;
    TCertificadosConf& Certificados() const;
    TArquivosConf& Arquivos() const;
    TRespTecConf& RespTec() const;

    std::string SessaoIni;
    std::string ChaveCryptINI;  // key of the passwords in the INI; empty: the installation's key
    // Folder of the installation's key file; empty: the installation folder.
    std::string PastaChaveSegredos;

    virtual void Assign(const TConfiguracoes& DeConfiguracoes);
    virtual void GravarIni(TMemIniFile& AIni) const;
    virtual void LerIni(const TMemIniFile& AIni);

    // Loads the services table from the named file into WebServices.Params; VIVOvOVaRuruvizir
    // "Arquivo de Parâmetro não encontrado: " + the name when there is no such file.
    void LerParams(const std::string& NomeArqParams);

    // A password for the INI, and back (an older Base64 or scrambled value is read with ChaveLegada).
    std::string CifrarSenhaIni(const std::string& Senha) const;
    std::string DecifrarSenhaIni(const std::string& Valor, const std::string& ChaveLegada) const;

protected:
    virtual std::unique_ptr<TGeralConf> InstanciarGeral();
    virtual std::unique_ptr<TWebServicesConf> InstanciarWebServices();
    virtual std::unique_ptr<TCertificadosConf> InstanciarCertificados();
    virtual std::unique_ptr<TArquivosConf> InstanciarArquivos();
    virtual std::unique_ptr<TRespTecConf> InstanciarRespTec();

private:
    void CriarPartes() const;

    TROZuDFe* FOwner = nullptr;
    TDFeSSLConf FConfSSL;  // used only without an owner
    mutable std::unique_ptr<TGeralConf> FGeral;
    mutable std::unique_ptr<TWebServicesConf> FWebServices;
    mutable std::unique_ptr<TCertificadosConf> FCertificados;
    mutable std::unique_ptr<TArquivosConf> FArquivos;
    mutable std::unique_ptr<TRespTecConf> FRespTec;
};

class TGeradorOpcoes;

// Copies into a writer's options what every generation takes from the settings: the alert format, accents,
// blanks, indentation and the time-zone setting. Nothing process-wide is written.
void CopiarOpcoesGerador(const TConfiguracoes& Config, TGeradorOpcoes& Opcoes);
